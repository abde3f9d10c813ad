// Painting the face: the gradient, the skin's 4-pixel band copied around it in eight pieces so
// the button can have any size, and the caption centred over it. Every step is guarded: a step
// the host refuses is skipped and the paint goes on.
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "controls/command.h"
#include "forms/gradient.h"
#include "forms/guarded.h"
#include "forms/numbers.h"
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

}  // namespace

void Command::DrawFace(Skin skin) {
  using forms::ResumeNext;
  // Pressing an unfocused, highlighted button keeps the reversed shade through the focus it
  // brings; hovering over a focused one keeps the plain shade.
  switch (CommandRules::State) {
    case ButtonState::Normal:
    case ButtonState::Selected:
      shadeReversed_ = 0;
      break;
    case ButtonState::HighLight:
      shadeReversed_ = -1;
      break;
    case ButtonState::HighLightSelect:
    case ButtonState::Unset:
      break;
  }

  struct Layout {
    std::int16_t width, height, middleWidth, middleHeight, rightColumn, bottomRow;
  };
  std::optional<Layout> layout;
  ResumeNext([&] {
    const std::int16_t w = forms::Int16Of(Width() * App().TwipsPerPixelX());
    const std::int16_t h = forms::Int16Of(Height() * App().TwipsPerPixelY());
    layout = Layout{w,
                    h,
                    forms::Sub16(w, kCornersAcross),
                    forms::Sub16(h, kCornersDown),
                    forms::Sub16(w, kCornerWidth),
                    forms::Sub16(h, kCornerHeight)};
  });

  ResumeNext([&] { Cls(); });
  PaintShade();

  if (layout) {
    const forms::Picture& picture = SkinPicture(skin);
    const Layout& l = *layout;
    // A face under 4 pixels has no room for a whole corner, and under 8 no room for an edge
    // between two corners; stretching to a negative size would mirror the piece.
    const bool corners = l.width >= kCornerWidth && l.height >= kCornerHeight;
    const bool across = l.middleWidth > 0;
    const bool down = l.middleHeight > 0;
    const auto piece = [&](bool fits, auto&& paint) {
      if (fits) ResumeNext([&] { paint(); });
    };
    piece(corners, [&] {
      PaintPicture(picture, kPieceOffset, kPieceOffset, {}, {}, 0, 0, kCornerWidth, kCornerHeight);
    });
    piece(across, [&] {
      PaintPicture(picture, kCornerWidth, kPieceOffset, l.middleWidth, {}, kCornerWidth,
                   kPieceOffset, kSkinMiddleWidth, kCornerHeight);
    });
    piece(corners, [&] {
      PaintPicture(picture, l.rightColumn, kPieceOffset, {}, {}, kSkinRightColumn, kPieceOffset,
                   kCornerWidth, kCornerHeight);
    });
    piece(down, [&] {
      PaintPicture(picture, l.rightColumn, kCornerHeight, {}, l.middleHeight, kSkinRightColumn,
                   kCornerHeight, kCornerWidth, kSkinMiddleHeight);
    });
    piece(corners, [&] {
      PaintPicture(picture, l.rightColumn, l.bottomRow, {}, {}, kSkinRightColumn, kSkinBottomRow,
                   kCornerWidth, kCornerHeight);
    });
    piece(across, [&] {
      PaintPicture(picture, kCornerWidth, l.bottomRow, l.middleWidth, {}, kCornerWidth,
                   kSkinBottomRow, kSkinMiddleWidth, kCornerHeight);
    });
    piece(corners, [&] {
      PaintPicture(picture, kPieceOffset, l.bottomRow, {}, {}, 0, kSkinBottomRow, kCornerWidth,
                   kCornerHeight);
    });
    piece(down, [&] {
      PaintPicture(picture, kPieceOffset, kCornerHeight, {}, l.middleHeight, kPieceOffset,
                   kCornerHeight, kCornerWidth, kSkinMiddleHeight);
    });
  }

  ResumeNext([&] { Refresh(); });
  if (layout) PlaceCaption(layout->height);
  for (forms::LineControl* line : {&LeftLine, &TopLine, &RightLine, &BottomLine}) {
    ResumeNext([&] { line->SetVisible(false); });
  }
}

void Command::PaintShade() {
  using forms::ResumeNext;
  forms::TriVertex vertices[2];
  std::string_view top = "&HFFFFFF", bottom = "&HC6C5D7";
  if (shadeReversed_ != 0) std::swap(top, bottom);
  SetShadeColour(vertices[0], top);
  SetShadeColour(vertices[1], bottom);
  ResumeNext([&] { SetScaleMode(forms::kScalePixels); });
  ResumeNext([&] {
    vertices[1].x = ScaleWidth() - 1;
    vertices[1].y = ScaleHeight() - 1;
  });
  ResumeNext([&] { forms::GradientFillVertical(hDC(), vertices[0], vertices[1]); });
  ResumeNext([&] { SetScaleMode(forms::kScaleTwips); });
  ResumeNext([&] { Refresh(); });
}

void Command::PlaceCaption(int faceHeightTwips) {
  forms::ResumeNext([&] {
    const int twipsPerPixel = App().TwipsPerPixelY();
    const auto labelHeight = static_cast<float>(LblMsg.Height() * twipsPerPixel);
    const float top = (static_cast<float>(faceHeightTwips) - labelHeight - kCaptionGap) / 2.0f;
    const int topPixels =
        static_cast<int>(forms::RoundHalfEven(top / static_cast<float>(twipsPerPixel)));
    LblMsg.Move(0, topPixels, Width(), LblMsg.Height());
  });
}

void Command::ShowEnabledLook() {
  const bool enabled = CommandRules::EnabledFlag != 0;
  DrawFace(enabled ? Skin::Normal : Skin::Disable);
  // A disabled label draws its text greyed.
  forms::ResumeNext([&] { LblMsg.SetEnabled(enabled); });
}

void Command::ResetLook() {
  if (CommandRules::EnabledFlag == 0) return;
  const auto orBlackCaption = [&](auto&& step) {
    if (!forms::ResumeNext(step)) forms::ResumeNext([&] { LblMsg.SetForeColor(0); });
  };
  orBlackCaption([&] { LblMsg.SetEnabled(true); });
  // Until the host has once asked whether the button is enabled, the caption stays black.
  if (firstRun_ == 0) orBlackCaption([&] { LblMsg.SetForeColor(0); });
  DrawFace(Skin::Normal);
}

}  // namespace kel::controls
