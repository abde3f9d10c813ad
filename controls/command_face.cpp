// Painting the face: the gradient, the skin's 4-pixel band copied around it in eight pieces (a
// nine-slice without its middle) so the button can have any size, and the caption centred
// over it. Every step is guarded: a step
// the host refuses is skipped and the paint goes on.
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "classic_rules/guarded.h"
#include "classic_rules/numbers.h"
#include "controls/command.h"
#include "forms/gradient.h"
#include "forms/picture.h"
#include "forms/runtime.h"

namespace kel::controls {

namespace {

// Layout constants in twips, at the 15 twips to the pixel the skins were drawn for.
constexpr std::int16_t kPieceOffset = 1;  // less than a pixel: lands on pixel 0
constexpr std::int16_t kCornerWidth = 60;
constexpr std::int16_t kCornerHeight = 60;
constexpr std::int16_t kCornersAcross = 2 * kCornerWidth;
constexpr std::int16_t kCornersDown = 2 * kCornerHeight;
constexpr int kSkinMiddleWidth = 840;
constexpr int kSkinMiddleHeight = 255;
constexpr int kSkinRightColumn = 900;
constexpr int kSkinBottomRow = 315;
constexpr int kCaptionGap = 20;

const forms::Picture& SkinPicture(Skin skin) {
  static const std::array<forms::Picture, 6> skins = [] {
    std::array<forms::Picture, 6> loaded;
    constexpr std::array<std::pair<Skin, std::string_view>, 6> files{{
        {Skin::HighLight, "button/highlight.png"},
        {Skin::Pressed, "button/pressed.png"},
        {Skin::Normal, "button/normal.png"},
        {Skin::Disable, "button/disable.png"},
        {Skin::HighLightSelect, "button/highlight-select.png"},
        {Skin::Selected, "button/selected.png"},
    }};
    for (const auto& [which, file] : files) {
      loaded[static_cast<std::size_t>(which)] = forms::LoadAssetPicture(file);
    }
    return loaded;
  }();
  return skins[static_cast<std::size_t>(skin)];
}

// A colour literal such as "&HC6C5D7" is written out as six hex digits and read pairwise from
// the left as red, green and blue: the order of writing, not the order a colour value keeps
// its bytes in. Each channel keeps the 8-bit value in its high byte.
void SetShadeColour(forms::TriVertex& vertex, std::string_view literal) {
  literal.remove_prefix(2);  // "&H"
  std::uint32_t value = 0;
  std::from_chars(literal.data(), literal.data() + literal.size(), value, 16);
  char digits[7];
  std::snprintf(digits, sizeof digits, "%06X", value & 0xFFFFFFu);
  const auto pair = [&](int first) {
    std::uint16_t channel = 0;
    std::from_chars(digits + first, digits + first + 2, channel, 16);
    return static_cast<std::uint16_t>(channel << 8);
  };
  vertex.Red = pair(0);
  vertex.Green = pair(2);
  vertex.Blue = pair(4);
  vertex.Alpha = 0;
}

// The face's measures in twips, from which the skin's pieces are placed.
struct FaceLayout {
  std::int16_t width, height, middleWidth, middleHeight, rightColumn, bottomRow;
};

// A place on the face: a fixed number of twips, or one of the face's measures.
struct FacePlace {
  std::int16_t FaceLayout::*measure = nullptr;
  std::int16_t fixed = 0;

  std::int16_t Of(const FaceLayout& layout) const { return measure ? layout.*measure : fixed; }
};

constexpr FacePlace At(std::int16_t twips) {
  return {nullptr, twips};
}
constexpr FacePlace At(std::int16_t FaceLayout::*measure) {
  return {measure, 0};
}

// A corner needs the room of a whole corner, an edge room between two corners: stretching to a
// negative size would mirror the piece.
enum class Fit { Corner, Across, Down };

bool Fits(Fit fit, const FaceLayout& l) {
  switch (fit) {
    case Fit::Corner:
      return l.width >= kCornerWidth && l.height >= kCornerHeight;
    case Fit::Across:
      return l.middleWidth > 0;
    case Fit::Down:
      return l.middleHeight > 0;
  }
  return false;
}

struct SkinArea {
  int x, y, width, height;
};

// One of the eight pieces the skin's band is cut into: where it goes, how far an edge
// stretches (its own size when not), and where it lies on the skin.
struct FacePiece {
  Fit fit;
  FacePlace x, y;
  std::int16_t FaceLayout::*stretchWidth;
  std::int16_t FaceLayout::*stretchHeight;
  SkinArea source;
};

std::optional<double> StretchOf(std::int16_t FaceLayout::*measure, const FaceLayout& layout) {
  if (measure == nullptr) return std::nullopt;
  return layout.*measure;
}

// Clockwise from the top-left corner.
const std::array<FacePiece, 8> kFacePieces{{
    {Fit::Corner,
     At(kPieceOffset),
     At(kPieceOffset),
     nullptr,
     nullptr,
     {0, 0, kCornerWidth, kCornerHeight}},
    {Fit::Across,
     At(kCornerWidth),
     At(kPieceOffset),
     &FaceLayout::middleWidth,
     nullptr,
     {kCornerWidth, kPieceOffset, kSkinMiddleWidth, kCornerHeight}},
    {Fit::Corner,
     At(&FaceLayout::rightColumn),
     At(kPieceOffset),
     nullptr,
     nullptr,
     {kSkinRightColumn, kPieceOffset, kCornerWidth, kCornerHeight}},
    {Fit::Down,
     At(&FaceLayout::rightColumn),
     At(kCornerHeight),
     nullptr,
     &FaceLayout::middleHeight,
     {kSkinRightColumn, kCornerHeight, kCornerWidth, kSkinMiddleHeight}},
    {Fit::Corner,
     At(&FaceLayout::rightColumn),
     At(&FaceLayout::bottomRow),
     nullptr,
     nullptr,
     {kSkinRightColumn, kSkinBottomRow, kCornerWidth, kCornerHeight}},
    {Fit::Across,
     At(kCornerWidth),
     At(&FaceLayout::bottomRow),
     &FaceLayout::middleWidth,
     nullptr,
     {kCornerWidth, kSkinBottomRow, kSkinMiddleWidth, kCornerHeight}},
    {Fit::Corner,
     At(kPieceOffset),
     At(&FaceLayout::bottomRow),
     nullptr,
     nullptr,
     {0, kSkinBottomRow, kCornerWidth, kCornerHeight}},
    {Fit::Down,
     At(kPieceOffset),
     At(kCornerHeight),
     nullptr,
     &FaceLayout::middleHeight,
     {kPieceOffset, kCornerHeight, kCornerWidth, kSkinMiddleHeight}},
}};

}  // namespace

void Command::DrawFace(Skin skin) {
  using classic_rules::ResumeNext;
  // Pressing an unfocused, highlighted button keeps the reversed shade through the focus it
  // brings; hovering over a focused one keeps the plain shade.
  switch (CommandRules::State) {
    case ButtonState::Normal:
    case ButtonState::Selected:
      shadeReversed_ = false;
      break;
    case ButtonState::HighLight:
      shadeReversed_ = true;
      break;
    case ButtonState::HighLightSelect:
    case ButtonState::Unset:
      break;
  }

  // Checked 16-bit measures: a face too large for them has no skin.
  std::optional<FaceLayout> layout;
  ResumeNext([&] {
    const std::int16_t w = classic_rules::Int16Of(Width() * App().TwipsPerPixelX());
    const std::int16_t h = classic_rules::Int16Of(Height() * App().TwipsPerPixelY());
    layout = FaceLayout{w,
                        h,
                        classic_rules::Sub16(w, kCornersAcross),
                        classic_rules::Sub16(h, kCornersDown),
                        classic_rules::Sub16(w, kCornerWidth),
                        classic_rules::Sub16(h, kCornerHeight)};
  });

  // Clearing, drawing and showing the face go through its pixels and the port.
  ResumeNext([&] { Cls(); });
  PaintShade();

  if (layout) {
    const forms::Picture& picture = SkinPicture(skin);
    for (const FacePiece& piece : kFacePieces) {
      if (!Fits(piece.fit, *layout)) continue;
      ResumeNext([&] {
        PaintPicture(picture, piece.x.Of(*layout), piece.y.Of(*layout),
                     StretchOf(piece.stretchWidth, *layout),
                     StretchOf(piece.stretchHeight, *layout), piece.source.x, piece.source.y,
                     piece.source.width, piece.source.height);
      });
    }
  }

  ResumeNext([&] { Refresh(); });
  if (layout) PlaceCaption(layout->height);
  for (forms::LineControl* line : {&LeftLine, &TopLine, &RightLine, &BottomLine}) {
    ResumeNext([&] { line->SetVisible(false); });  // repaints
  }
}

void Command::PaintShade() {
  using classic_rules::ResumeNext;
  forms::TriVertex vertices[2];
  std::string_view top = "&HFFFFFF", bottom = "&HC6C5D7";
  if (shadeReversed_) std::swap(top, bottom);
  SetShadeColour(vertices[0], top);
  SetShadeColour(vertices[1], bottom);
  SetScaleMode(forms::kScalePixels);
  vertices[1].x = ScaleWidth() - 1;
  vertices[1].y = ScaleHeight() - 1;
  // Drawing and showing go through the face's pixels and the port.
  ResumeNext([&] { forms::GradientFillVertical(hDC(), vertices[0], vertices[1]); });
  SetScaleMode(forms::kScaleTwips);
  ResumeNext([&] { Refresh(); });
}

void Command::PlaceCaption(int faceHeightTwips) {
  classic_rules::ResumeNext([&] {  // moving the caption repaints
    const int twipsPerPixel = App().TwipsPerPixelY();
    const auto labelHeight = static_cast<float>(CaptionLabel.Height() * twipsPerPixel);
    const float top = (static_cast<float>(faceHeightTwips) - labelHeight - kCaptionGap) / 2.0f;
    const int topPixels =
        static_cast<int>(classic_rules::RoundHalfEven(top / static_cast<float>(twipsPerPixel)));
    CaptionLabel.Move(0, topPixels, Width(), CaptionLabel.Height());
  });
}

void Command::ShowEnabledLook() {
  const bool enabled = CommandRules::EnabledFlag;
  DrawFace(enabled ? Skin::Normal : Skin::Disable);
  // A disabled label draws its text greyed.
  classic_rules::ResumeNext([&] { CaptionLabel.SetEnabled(enabled); });  // repaints
}

void Command::ResetLook() {
  if (!CommandRules::EnabledFlag) return;
  // A step that fails to repaint leaves the caption black.
  const auto orBlackCaption = [&](auto&& step) {
    if (!classic_rules::ResumeNext(step))
      classic_rules::ResumeNext([&] { CaptionLabel.SetForeColor(0); });
  };
  orBlackCaption([&] { CaptionLabel.SetEnabled(true); });
  // Until the host has once asked whether the button is enabled, the caption stays black.
  if (firstRun_ == 0) orBlackCaption([&] { CaptionLabel.SetForeColor(0); });
  DrawFace(Skin::Normal);
}

}  // namespace kel::controls
