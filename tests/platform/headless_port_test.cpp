// The headless port as tests build on it: its font, its stacking of windows, its scripted
// choosers and the records of what the program asked for.
#include <gtest/gtest.h>

#include "platform/headless/headless_font.h"
#include "platform/headless/headless_platform.h"

namespace kel::platform::headless {
namespace {

// Ignores every event, for tests that need a window but no input handling.
struct NullEvents : WindowEvents {
  void KeyDown(int, int) override {}
  void MouseDown(MouseButton, int, int, int) override {}
  void MouseUp(MouseButton, int, int, int) override {}
  void MouseMove(int, int, int, int) override {}
  void Resized(PixelSize) override {}
  void Destroyed() override {}
};

TEST(HeadlessFont, HalfAndFullWidthCellsOfInkWithAnUnderline) {
  HeadlessPlatform os;
  const auto font = os.OpenFont({"ＭＳ Ｐゴシック", 9.75, 400, false, true, 128});
  EXPECT_EQ(font->Metrics().height, 13);
  EXPECT_EQ(font->Metrics().ascent, 10);
  // Half-width characters measure 6 pixels each: 4 × 6 = 24.
  EXPECT_EQ(font->MeasureText("ﾌｧｲﾙ"), 4 * 6);
  // Full-width characters measure 13 and the blank 6: 13 + 13 + 6 + 6 = 38.
  EXPECT_EQ(font->MeasureText("設定 a"), 13 + 13 + 6 + 6);
  const TextMask mask = font->RenderText("a 設");
  // "a 設" is 6 + 6 + 13 = 25 pixels wide.
  ASSERT_EQ(mask.width, 25);
  // Coverage is row-major with a stride of the mask's width.
  const auto at = [&](int x, int y) { return mask.coverage[static_cast<std::size_t>(y) * 25 + x]; };
  EXPECT_EQ(at(0, 1), 0);    // above the ink
  EXPECT_EQ(at(0, 2), 255);  // the ink starts on row 2
  EXPECT_EQ(at(4, 9), 255);
  EXPECT_EQ(at(5, 5), 0);  // the clear column
  // x = 8 lies in the blank's cell, columns 6 to 11.
  EXPECT_EQ(at(8, 5), 0);  // the blank has no ink
  // The full-width cell starts at column 12.
  EXPECT_EQ(at(12, 5), 255);
  EXPECT_EQ(at(8, 11), 255);  // the underline runs under everything
  EXPECT_TRUE(os.calls.Made(call::OpenFont{{"ＭＳ Ｐゴシック", 9.75, 400, false, true, 128}}));
}

TEST(HeadlessWindows, TheWindowUnderAPointFollowsTheStackingOrder) {
  HeadlessPlatform os;
  NullEvents events;
  auto ours =
      os.CreateNativeWindow({WindowRole::Dialog, "<Kelvadrin>", {100, 100, 200, 100}}, events);
  // A window is not found under a point before Show.
  EXPECT_EQ(os.WindowAt({150, 150}).kind, WindowAtPoint::Kind::Nothing);  // not shown yet
  ours->Show();
  EXPECT_EQ(os.WindowAt({150, 150}).window, ours->Handle());
  const NativeHandle editor = os.AddForeignWindow("Editor", {140, 140, 50, 50});
  // The later foreign window covers ours where they overlap, 140 to 190 on each axis.
  EXPECT_EQ(os.WindowAt({150, 150}).kind, WindowAtPoint::Kind::Foreign);
  EXPECT_EQ(os.WindowAt({150, 150}).window, editor);
  // x = 250 is outside the editor but within ours, 100 to 300.
  EXPECT_EQ(os.WindowAt({250, 150}).window, ours->Handle());
  os.Raise(ours->Handle());
  EXPECT_EQ(os.WindowAt({150, 150}).window, ours->Handle());
  ours->Hide();
  // Hiding ours uncovers the editor again without removing it from the stacking.
  EXPECT_EQ(os.WindowAt({150, 150}).window, editor);
  EXPECT_EQ(os.WindowAt({10, 10}).kind, WindowAtPoint::Kind::Nothing);
}

TEST(HeadlessRecords, ChoosersAnswerAsScriptedAndEveryRequestIsKept) {
  HeadlessPlatform os;
  // Answers are used in order; nullopt stands for a cancelled chooser.
  os.colourAnswers = {0x336699, std::nullopt};
  os.fileAnswers = {"/music/song.mp3"};
  const ColourChooserRequest colours{0x1234, std::vector<Pixel>(16, 0xD4D0C8)};
  EXPECT_EQ(os.ChooseColour(colours), Pixel{0x336699});
  EXPECT_EQ(os.ChooseColour(colours), std::nullopt);
  EXPECT_EQ(os.ChooseColour(colours), std::nullopt);  // with no answer left: cancelled
  const OpenFileRequest file{0x1234, "ﾌｧｲﾙを開く", "BGMﾌｧｲﾙ (MP3 WAV)", "*.MP3;*.WAV"};
  EXPECT_EQ(os.ChooseOpenFile(file), "/music/song.mp3");
  EXPECT_EQ(os.ChooseOpenFile(file), std::nullopt);
  // All three colour requests are kept, including the one with no answer left.
  EXPECT_EQ(os.calls.Of<call::ChooseColour>().size(), 3u);
  EXPECT_EQ(os.calls.Of<call::ChooseColour>()[0].presets.size(), 16u);
  EXPECT_TRUE(os.calls.Made(
      call::ChooseOpenFile{0x1234, "ﾌｧｲﾙを開く", "BGMﾌｧｲﾙ (MP3 WAV)", "*.MP3;*.WAV"}));
}

TEST(HeadlessRecords, AddressZoomSystemColoursAndPointerShapes) {
  HeadlessPlatform os;
  NullEvents events;
  auto window = os.CreateNativeWindow({}, events);
  os.OpenAddress("https://example.org/kelvadrin");
  os.AnimateZoom({5, 6, 0, 0}, {100, 100, 459, 310});
  window->SetPointerShape(PointerShape::Busy);
  EXPECT_EQ(os.SystemColour(5), Pixel{0xFFFFFF});
  EXPECT_EQ(os.SystemColour(25), std::nullopt);
  // The record keeps calls in the order made, and a colour query is recorded even when it yields
  // nothing.
  const std::vector<Call> expected = {call::OpenAddress{"https://example.org/kelvadrin"},
                                      call::AnimateZoom{{5, 6, 0, 0}, {100, 100, 459, 310}},
                                      call::SetPointerShape{window->Handle(), PointerShape::Busy},
                                      call::SystemColour{5}, call::SystemColour{25}};
  // Only keeps the listed kinds, so creating the window is left out.
  EXPECT_EQ((os.calls.Only<call::OpenAddress, call::AnimateZoom, call::SetPointerShape,
                           call::SystemColour>()),
            expected);
  // The window also keeps the shape, not only the record.
  EXPECT_EQ(os.WindowOf(window->Handle())->Pointer(), PointerShape::Busy);
}

}  // namespace
}  // namespace kel::platform::headless
