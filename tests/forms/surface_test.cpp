#include "forms/surface.h"

#include "forms/picture.h"

#include <gtest/gtest.h>

namespace kel::forms {
namespace {

// A 3 x 2 source whose pixels are all different, so any misplaced pixel shows.
Surface Numbered() {
  Surface source(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) source.Row(y)[x] = static_cast<Pixel>(0x100 * (y + 1) + x + 1);
  return source;
}

TEST(RasterOps, CombineEachPixelWithTheDestination) {
  struct Case {
    RasterOp op;
    Pixel expected;
  };
  const Pixel destination = 0x00F0F00F;
  const Pixel source = 0x00FF0F0F;
  for (const Case& c : {Case{RasterOp::SrcCopy, 0x00FF0F0F}, Case{RasterOp::SrcAnd, 0x00F0000F},
                        Case{RasterOp::SrcInvert, 0x000FFF00}}) {
    Surface target(1, 1, destination);
    BitBlt(target, 0, 0, 1, 1, Surface(1, 1, source), 0, 0, c.op);
    EXPECT_EQ(target.At(0, 0), c.expected) << static_cast<int>(c.op);
  }
}

TEST(RasterOps, MaskThenMasterLeavesBackgroundAndShowsSprite) {
  // Mask: black where the sprite is; master: the sprite on black.
  Surface mask(2, 1, 0xFFFFFF), master(2, 1, 0);
  mask.Row(0)[1] = 0;
  master.Row(0)[1] = 0xE6DCC3;
  for (Pixel background : {Pixel{0}, Pixel{0xFFFFFF}, Pixel{0x123456}}) {
    Surface target(2, 1, background);
    BitBlt(target, 0, 0, 2, 1, mask, 0, 0, RasterOp::SrcAnd);
    BitBlt(target, 0, 0, 2, 1, master, 0, 0, RasterOp::SrcInvert);
    EXPECT_EQ(target.At(0, 0), background);
    EXPECT_EQ(target.At(1, 0), 0xE6DCC3u);
  }
}

TEST(StretchBlt, NegativeExtentsMirrorAboutThatAxis) {
  const Surface source = Numbered();
  Surface mirrored(3, 2), halfTurn(3, 2);
  // As the march draws it: the rectangle starts at x + width and runs back.
  StretchBlt(mirrored, 3, 0, -3, 2, source, 0, 0, 3, 2, RasterOp::SrcCopy);
  StretchBlt(halfTurn, 3, 2, -3, -2, source, 0, 0, 3, 2, RasterOp::SrcCopy);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(mirrored.At(x, y), source.At(2 - x, y));
      EXPECT_EQ(halfTurn.At(x, y), source.At(2 - x, 1 - y));
    }
  }
}

TEST(StretchBlt, ScalesByNearestNeighbour) {
  const Surface source = Numbered();
  Surface doubled(6, 4);
  StretchBlt(doubled, 0, 0, 6, 4, source, 0, 0, 3, 2, RasterOp::SrcCopy);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(doubled.At(x, y), source.At(x / 2, y / 2));
}

TEST(Clipping, DrawingPartlyOffTheSurfaceTouchesOnlyWhatIsInside) {
  const Surface source = Numbered();
  struct Case {
    int x, y;
    PixelRect touched;
  };
  for (const Case& c :
       {Case{-2, 0, {0, 0, 1, 2}}, Case{2, 1, {2, 1, 2, 1}}, Case{-5, 0, {}}, Case{4, 3, {}}}) {
    Surface target(4, 2, 0);
    PixelRect touched;
    target.OnDrawn([&](const PixelRect& r) { touched = r; });
    BitBlt(target, c.x, c.y, 3, 2, source, 0, 0, RasterOp::SrcCopy);
    EXPECT_EQ(touched, c.touched) << c.x << "," << c.y;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool inside = x >= c.x && x < c.x + 3 && y >= c.y && y < c.y + 2;
        EXPECT_EQ(target.At(x, y), inside ? source.At(x - c.x, y - c.y) : 0u);
      }
  }
}

TEST(StretchBlt, MirroredDrawingClipsLikeTheUnmirroredOne) {
  const Surface source = Numbered();
  Surface target(2, 2, 0);
  // Covers x = -1 .. 1; the column at -1 (source column 2) falls off.
  StretchBlt(target, 2, 0, -3, 2, source, 0, 0, 3, 2, RasterOp::SrcCopy);
  EXPECT_EQ(target.At(0, 0), source.At(1, 0));
  EXPECT_EQ(target.At(1, 1), source.At(0, 1));
}

TEST(SealedPictures, AndAndXorTouchOnlyWhereThePictureChangesSomething) {
  // A mask white but for one pixel, and a master black but for the same pixel.
  Surface maskPixels(10, 8, 0xFFFFFF), masterPixels(10, 8, 0);
  maskPixels.Row(5)[2] = 0;
  masterPixels.Row(5)[2] = 0xABCDEF;
  const Picture mask = MakePicture(maskPixels), master = MakePicture(masterPixels);
  struct Case {
    const Picture& picture;
    RasterOp op;
    bool mirrored;
    PixelRect touched;
  };
  for (const Case& c : {Case{mask, RasterOp::SrcAnd, false, {22, 35, 1, 1}},
                        Case{master, RasterOp::SrcInvert, false, {22, 35, 1, 1}},
                        Case{mask, RasterOp::SrcAnd, true, {27, 35, 1, 1}},
                        Case{mask, RasterOp::SrcCopy, false, {20, 30, 10, 8}}}) {
    Surface target(64, 64, 0x123456);
    PixelRect touched;
    target.OnDrawn([&](const PixelRect& r) { touched = r; });
    if (c.mirrored) {
      StretchBlt(target, 30, 30, -10, 8, *c.picture, 0, 0, 10, 8, c.op);
    } else {
      BitBlt(target, 20, 30, 10, 8, *c.picture, 0, 0, c.op);
    }
    EXPECT_EQ(touched, c.touched);
  }
}

// Filling known one-colour memory with that colour is skipped; whoever shares the memory and
// draws on it must make the next fill real again.
TEST(KnownColour, AFillAfterAnySharerDrewStillFills) {
  Surface window(platform::SharedPixels{
      std::shared_ptr<Pixel>(new Pixel[4]{}, [](Pixel* p) { delete[] p; }), 2, 2, 2, true});
  Surface box;
  box.DrawInto(window);
  window.SetPixel(1, 1, 0x123456);  // drawn through the other holder
  box.Fill({0, 0, 2, 2}, 0);
  EXPECT_EQ(window.At(1, 1), 0u);

  box.Fill({0, 0, 2, 2}, 0x00FF00);
  BitBlt(window, 0, 0, 1, 1, Surface(1, 1, 0x0000FF), 0, 0, RasterOp::SrcCopy);
  box.Fill({0, 0, 2, 2}, 0x00FF00);
  EXPECT_EQ(box.At(0, 0), 0x00FF00u);
}

}  // namespace
}  // namespace kel::forms
