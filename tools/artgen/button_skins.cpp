// The skinned button's six faces. Each is a rounded frame made of rings one pixel wide, counted
// from the button's outline inward; only the outer four rows and columns are ever copied to the
// screen, so the rings carry the look and the middle is a plain fill.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "dialog_pictures.h"
#include "shading.h"

namespace artgen {
namespace {

constexpr int kWidth = 64, kHeight = 25;
constexpr std::uint32_t kDialogBeige = 0xECE9D8;
constexpr std::uint32_t kFrameBlue = 0x003C74;
// Corners stay inside the 4 x 4 pieces that are copied unstretched.
constexpr double kCornerReach = 4.0;

// The side edges are stretched from rows 4 to 20; a rim that runs vertically has its top
// colour on the first of those rows and its bottom colour on the last, and passes through the
// ring's own colour at mid-height.
constexpr int kRunTop = 4, kRunMiddle = 12, kRunBottom = 20;

struct Ring {
  std::uint32_t top, bottom, left, right;
};

struct VerticalRun {
  std::uint32_t top, bottom;
  int firstRing, lastRing;  // the rings whose side columns follow the run
};

struct Skin {
  const char* path;
  int inset;  // the outline's distance from the picture's edge
  std::array<std::optional<Ring>, 4> rings;
  std::uint32_t middle;
  std::optional<VerticalRun> sideRun;
};

constexpr Ring kOuterGlow{0xE0DCC9, 0xF8F7F0, 0xE2DECB, 0xF0EEE0};
constexpr Ring kFrame{kFrameBlue, kFrameBlue, kFrameBlue, kFrameBlue};
constexpr std::uint32_t kFaceMiddle = 0xE3E2EB;  // halfway down the painted face gradient

const Skin kNormal{"button/normal.png",
                   0,
                   {kOuterGlow, kFrame, Ring{0xF3F3EE, 0xD6D0C5, 0xF4F4F0, 0xE8E5DF},
                    Ring{0xF3F3EE, 0xE2DFD6, 0xF4F4F0, 0xEEEDE7}},
                   kFaceMiddle,
                   std::nullopt};

const Skin kHighLight{"button/highlight.png",
                      0,
                      {kOuterGlow, kFrame, Ring{0xFFF0CF, 0xE59700, 0xFCCA69, 0xFCCA69},
                       Ring{0xFDD889, 0xF8B230, 0xFBCA6A, 0xFBCA6A}},
                      kFaceMiddle,
                      VerticalRun{0xFEDF9A, 0xF9B435, 2, 3}};

// The normal frame one pixel further in, with a grey inner rim dark above and light below.
const Skin kPressed{
    "button/pressed.png",
    1,
    {kOuterGlow, kFrame, Ring{0xD1CCC1, 0xF2F1EE, 0xD7D4CB, 0xE4E3DC}, std::nullopt},
    0xDDDBD6,
    std::nullopt};

const Skin kDisable{
    "button/disable.png",
    0,
    {Ring{kDialogBeige, kDialogBeige, kDialogBeige, kDialogBeige},
     Ring{0xC9C7BA, 0xC9C7BA, 0xC9C7BA, 0xC9C7BA}, Ring{0xF5F4EA, 0xF5F4EA, 0xF5F4EA, 0xF5F4EA},
     Ring{0xF5F4EA, 0xF5F4EA, 0xF5F4EA, 0xF5F4EA}},
    0xF5F4EA,
    std::nullopt};

const Skin kSelected{"button/selected.png",
                     0,
                     {kOuterGlow, kFrame, Ring{0xCEE7FF, 0x6982EE, 0xA9C5EF, 0xA9C5EF},
                      Ring{0xCEE7FF, 0x6982EE, 0xA8C6F0, 0xA9C5EF}},
                     kFaceMiddle,
                     VerticalRun{0xB7D0F4, 0x8BADE4, 2, 3}};

// Where a sample lies within the rounded outline.
struct RingHit {
  int ring;       // 0 = outermost; negative outside the outline
  bool vertical;  // on a left or right side rather than the top or bottom
};

RingHit ringAt(double px, double py, int inset) {
  const double fromLeft = px - inset, fromRight = kWidth - inset - px;
  const double fromTop = py - inset, fromBottom = kHeight - inset - py;
  const double qx = std::min(fromLeft, fromRight), qy = std::min(fromTop, fromBottom);
  const double radius = kCornerReach - inset;
  double depth = std::min(qx, qy);
  if (qx < radius && qy < radius) {
    const double dx = radius - qx, dy = radius - qy;
    depth = radius - std::sqrt(dx * dx + dy * dy);
  }
  return {depth < 0 ? -1 : static_cast<int>(depth), qx < qy};
}

Shade sideColour(const Skin& skin, int ringIndex, bool vertical, int x, int y) {
  const Ring& ring = *skin.rings[ringIndex];
  if (!vertical) return shadeOf(y < kHeight / 2 ? ring.top : ring.bottom);
  const Shade own = shadeOf(x < kWidth / 2 ? ring.left : ring.right);
  const auto& run = skin.sideRun;
  if (!run || ringIndex + skin.inset < run->firstRing || ringIndex + skin.inset > run->lastRing) {
    return own;
  }
  if (y <= kRunMiddle) {
    const double t = double(y - kRunTop) / (kRunMiddle - kRunTop);
    return mix(shadeOf(run->top), own, std::clamp(t, 0.0, 1.0));
  }
  const double t = double(y - kRunMiddle) / (kRunBottom - kRunMiddle);
  return mix(own, shadeOf(run->bottom), std::clamp(t, 0.0, 1.0));
}

Image drawSkin(const Skin& skin) {
  constexpr int kSamples = 8;  // per pixel and axis, for the rounded corners
  return supersampled(kWidth, kHeight, kSamples, [&](int x, int y, double px, double py) {
    const RingHit hit = ringAt(px, py, skin.inset);
    if (hit.ring < 0) return shadeOf(kDialogBeige);
    if (hit.ring >= static_cast<int>(skin.rings.size()) || !skin.rings[hit.ring]) {
      return shadeOf(skin.middle);
    }
    return sideColour(skin, hit.ring, hit.vertical, x, y);
  });
}

}  // namespace

std::vector<NamedPicture> buttonSkins() {
  std::vector<NamedPicture> skins;
  for (const Skin* skin : {&kNormal, &kHighLight, &kPressed, &kDisable, &kSelected}) {
    skins.push_back({skin->path, drawSkin(*skin)});
  }
  // Hovering over a focused button looks just like hovering over an unfocused one.
  skins.push_back({"button/highlight-select.png", skins[1].image});
  return skins;
}

}  // namespace artgen
