// The drawn sprite frames, pixel by pixel: the arms swing clear of the rib cage and the skull's
// eye socket is a round hole, not a band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bones.h"
#include "pictures.h"
#include "run_cycle_reference.h"

namespace artgen {
namespace {

const SpriteSet& Sprites() {
  static const SpriteSet sprites = renderSprites();
  return sprites;
}

bool IsBoneColour(Colour c) {
  return c >= kDeepShade;
}

// Visible bone pixels of an arm, and those of them behind the rib cage: further back than the
// cage's back outline on the same row.
struct ArmPixels {
  int visible = 0, behindRibs = 0;
};

ArmPixels ArmPixelsOf(const Canvas& frame, BonePart arm) {
  ArmPixels pixels;
  for (int y = 0; y < frame.height(); ++y) {
    int back = -1;
    for (int x = 0; x < frame.width() && back < 0; ++x) {
      if (frame.partAt(x, y) == kRibsPart) back = x;
    }
    for (int x = 0; x < frame.width(); ++x) {
      if (frame.partAt(x, y) != arm || !IsBoneColour(frame.at(x, y))) continue;
      ++pixels.visible;
      if (x < back) ++pixels.behindRibs;
    }
  }
  return pixels;
}

TEST(SkeletonDrawing, ArmsSwungFarBackShowBehindTheRibCage) {
  // The measured shoulder swing passes 25 degrees only backwards; there the elbow, and the upper
  // arm with it, stand out behind the back.
  constexpr double kSwingShown = 25;
  constexpr int kClearOfRibs = 12;  // about the elbow's knob and a stretch of shaft
  int checked = 0;
  for (int k = 0; k < kPhases; ++k) {
    const Canvas& frame = Sprites().frames[k];
    for (const auto& [arm, side] : {std::pair{kFarArmPart, reference::rightSide(k)},
                                    std::pair{kNearArmPart, reference::leftSide(k)}}) {
      if (std::abs(side.shoulder) <= kSwingShown) continue;
      ++checked;
      EXPECT_GE(ArmPixelsOf(frame, arm).behindRibs, kClearOfRibs)
          << "phase " << k + 1 << (arm == kFarArmPart ? " far" : " near") << " arm";
    }
  }
  EXPECT_GE(checked, kPhases / 2);
}

TEST(SkeletonDrawing, BothArmsShowInMostFrames) {
  // The far arm goes behind the rib cage, but not out of sight: only where the two arms pass
  // each other may one hide the other.
  constexpr int kArmShown = 25;  // visible bone pixels: more than a hand
  int bothShown = 0;
  for (int k = 0; k < kPhases; ++k) {
    const Canvas& frame = Sprites().frames[k];
    const int far = ArmPixelsOf(frame, kFarArmPart).visible;
    const int near = ArmPixelsOf(frame, kNearArmPart).visible;
    EXPECT_GE(near, kArmShown) << "phase " << k + 1 << " near arm";
    if (far >= kArmShown) ++bothShown;
  }
  EXPECT_GE(bothShown, kPhases - 4);
}

// A 4-connected run of like pixels and its box.
struct Blob {
  std::vector<std::pair<int, int>> pixels;
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

// The largest 4-connected run of dark pixels drawn for the skull.
Blob LargestDarkBlobOfSkull(const Canvas& frame) {
  auto dark = [&](int x, int y) {
    return frame.partAt(x, y) == kSkullPart && frame.at(x, y) == kCavity;
  };
  std::vector<char> seen(frame.width() * frame.height(), 0);
  Blob largest;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (!dark(x, y) || seen[y * frame.width() + x]) continue;
      Blob blob;
      std::vector<std::pair<int, int>> todo = {{x, y}};
      seen[y * frame.width() + x] = 1;
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        blob.pixels.push_back({px, py});
        blob.x0 = std::min(blob.x0, px);
        blob.x1 = std::max(blob.x1, px);
        blob.y0 = std::min(blob.y0, py);
        blob.y1 = std::max(blob.y1, py);
        for (const auto [nx, ny] : {std::pair{px + 1, py}, std::pair{px - 1, py},
                                    std::pair{px, py + 1}, std::pair{px, py - 1}}) {
          if (!dark(nx, ny) || seen[ny * frame.width() + nx]) continue;
          seen[ny * frame.width() + nx] = 1;
          todo.push_back({nx, ny});
        }
      }
      if (blob.pixels.size() > largest.pixels.size()) largest = blob;
    }
  }
  return largest;
}

TEST(SkeletonDrawing, TheEyeSocketIsARoundHoleInTheBone) {
  for (int k = 0; k < kPhases; ++k) {
    const Canvas& frame = Sprites().frames[k];
    int skullLeft = frame.width(), skullRight = -1;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        if (frame.partAt(x, y) != kSkullPart) continue;
        skullLeft = std::min(skullLeft, x);
        skullRight = std::max(skullRight, x);
      }
    }
    const Blob orbit = LargestDarkBlobOfSkull(frame);
    ASSERT_GE(orbit.pixels.size(), 12u) << "phase " << k + 1;
    const int longer = std::max(orbit.width(), orbit.height());
    const int shorter = std::min(orbit.width(), orbit.height());
    // Roundish: the box's sides within 1.5 : 1 and the box mostly filled, so neither a band
    // across the face nor a thin ring.
    EXPECT_LE(2 * longer, 3 * shorter) << "phase " << k + 1;
    EXPECT_GE(double(orbit.pixels.size()), 0.6 * orbit.width() * orbit.height())
        << "phase " << k + 1;
    EXPECT_LE(3 * orbit.width(), skullRight - skullLeft + 1) << "phase " << k + 1;
    // A round hole cuts the corners of its box; a square or a band fills them.
    if (shorter >= 4) {
      int darkCorners = 0;
      for (const auto [x, y] : {std::pair{orbit.x0, orbit.y0}, std::pair{orbit.x1, orbit.y0},
                                std::pair{orbit.x0, orbit.y1}, std::pair{orbit.x1, orbit.y1}}) {
        darkCorners += frame.at(x, y) == kCavity && frame.partAt(x, y) == kSkullPart;
      }
      EXPECT_LE(darkCorners, 1) << "phase " << k + 1;
    }
    // Bone all round it.
    for (const auto [x, y] : orbit.pixels) {
      for (const auto [nx, ny] :
           {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1}, std::pair{x, y - 1}}) {
        if (frame.at(nx, ny) == kCavity) continue;
        EXPECT_TRUE(frame.partAt(nx, ny) == kSkullPart && IsBoneColour(frame.at(nx, ny)))
            << "phase " << k + 1 << " beside " << nx << "," << ny;
      }
    }
  }
}

}  // namespace
}  // namespace artgen
