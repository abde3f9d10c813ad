/*
 * Builds the run-cycle sprites and the pictures made from them. renderSprites takes the poses from
 * runCycle and rejects any pose whose swing foot drops below the ground. It renders each pose on a
 * large scratch canvas to measure the whole cycle and count each phase's pixels. It then
 * re-renders every phase at one whole-pixel offset inside the sprite box and checks that nothing
 * was lost. masterImage and maskImage turn a palette canvas into the RGB pair that blitSprite
 * combines, and previewPicture and marchFrames composite those pairs onto larger images.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "bones.h"
#include "skeleton_pose.h"

namespace artgen {
namespace {

// The pixels a drawing covers: their box, both ends counted, and how many there are.
struct Bounds : Box<int> {
  // Counts every non-black pixel; width() and height() only mean something once at least one pixel
  // has been added.
  int pixels = 0;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

Bounds boundsOf(const Canvas& c) {
  Bounds b;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Any palette index other than kBlack counts as drawn, including cavity rims.
      if (c.at(x, y) == kBlack) continue;
      b.add(x, y);
      ++b.pixels;
    }
  }
  return b;
}

Canvas render(const Pose& pose, int width, int height) {
  Canvas c(width, height);
  drawSkeleton(c, pose);
  return c;
}

// The phase shown in the preview: right toe-off, legs in full stride.
constexpr int kStillPhase = 9;

}  // namespace

SpriteSet renderSprites() {
  auto poses = runCycle();

  // The swing foot must clear the ground, or it would seem to drag.
  for (int k = 0; k < kPhases; ++k) {
    const Pose& p = poses[k];
    for (const LegPose* leg : {&p.nearLeg, &p.farLeg}) {
      // A leg is checked only when it is not the planted one; with stance 0 (flight) both legs are
      // checked.
      const bool planted =
          (leg == &p.nearLeg && p.stance > 0) || (leg == &p.farLeg && p.stance < 0);
      // y grows downward from the ground line at y = 0, so a swing foot may dip at most a quarter
      // pixel below it.
      if (!planted && leg->lowestY() > 0.25) {
        throw std::runtime_error("phase " + std::to_string(k + 1) + ": swing foot " +
                                 std::to_string(leg->lowestY()) + " px below the ground");
      }
    }
  }

  // Draw once on a roomy scratch canvas to find the space the whole cycle needs.
  // Poses stand on y = 0 with the hip near x = -35, so this leaves room all round.
  constexpr int kScratch = 360;
  // Moves the pose origin to (180, 270), so a hip near x = -35 lands near column 145 and the
  // ground lands on row 270.
  const Vec2 scratchShift{kScratch / 2.0, kScratch * 0.75};
  Bounds all;
  std::vector<int> pixelCounts;
  for (Pose p : poses) {
    p.shift(scratchShift);
    // The pixel count is kept so the final render can be checked against it.
    const Bounds b = boundsOf(render(p, kScratch, kScratch));
    all.add(b);
    pixelCounts.push_back(b.pixels);
  }
  constexpr int kMargin = 1;
  // One empty pixel is kept on every side, so the cycle must fit in 149 x 198.
  if (all.width() > kSpriteWidth - 2 * kMargin || all.height() > kSpriteHeight - 2 * kMargin) {
    throw std::runtime_error("the run cycle needs " + std::to_string(all.width()) + " x " +
                             std::to_string(all.height()) + " px, more than the sprite box");
  }

  // Centre the cycle in the box, on whole pixels so every shape samples exactly as above.
  const int dx = (kSpriteWidth - all.width()) / 2 - all.x0;
  // Integer division keeps the offset whole. For example, width 120 with x0 = 100 gives dx = 15 -
  // 100 = -85, which puts the leftmost drawn pixel at column 15.
  const int dy = (kSpriteHeight - all.height()) / 2 - all.y0;
  SpriteSet set;
  // The ground line y = 0 lands on scratch row 270, so after the same dy it lands on this sprite
  // row.
  set.groundRow = static_cast<int>(scratchShift.y) + dy;
  for (int k = 0; k < kPhases; ++k) {
    Pose p = poses[k];
    p.shift(scratchShift + Vec2{double(dx), double(dy)});
    Canvas frame = render(p, kSpriteWidth, kSpriteHeight);
    const Bounds b = boundsOf(frame);
    // The shift is whole-pixel, so every shape samples the same pixels as on the scratch canvas. A
    // lower count or a pixel in the margin therefore means the box cut something off.
    if (b.pixels != pixelCounts[k] || b.x0 < kMargin || b.y0 < kMargin ||
        b.x1 >= kSpriteWidth - kMargin || b.y1 >= kSpriteHeight - kMargin) {
      throw std::runtime_error("phase " + std::to_string(k + 1) + " is clipped by the sprite box");
    }
    set.frames.push_back(std::move(frame));
  }
  return set;
}

Image masterImage(const Canvas& frame) {
  Image img(frame.width(), frame.height(), 3);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const Rgb c = kPalette[frame.at(x, y)];
      std::uint8_t* p = img.at(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return img;
}

Image maskImage(const Canvas& frame) {
  Image img(frame.width(), frame.height(), 3);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const std::uint8_t v = frame.at(x, y) == kBlack ? 255 : 0;
      std::fill_n(img.at(x, y), 3, v);
    }
  }
  return img;
}

// Where the mask is 255 (background), the AND keeps dest and the XOR with the master's black
// leaves it. Where the mask is 0, the AND clears dest and the XOR writes the bone colour. Pixels
// falling outside dest are skipped, and mask and master must be the same size with 3 channels.
void blitSprite(Image& dest, int left, int top, const Image& mask, const Image& master) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const int dx = left + x, dy = top + y;
      if (dx < 0 || dy < 0 || dx >= dest.width || dy >= dest.height) continue;
      std::uint8_t* d = dest.at(dx, dy);
      for (int ch = 0; ch < 3; ++ch) {
        d[ch] = static_cast<std::uint8_t>((d[ch] & mask.at(x, y)[ch]) ^ master.at(x, y)[ch]);
      }
    }
  }
}

Image previewPicture(const SpriteSet& sprites) {
  constexpr int kWidth = 152, kHeight = 112, kScale = 2, kRunners = 4;
  const Canvas& frame = sprites.frames[kStillPhase];
  const Bounds fig = boundsOf(frame);
  const Image mask = maskImage(frame), master = masterImage(frame);

  // Four runners in a close row, each overlapping the next, drawn at twice the size and
  // then averaged down.
  Image big(kWidth * kScale, kHeight * kScale, 3);
  // Each runner sits 55% of the figure width (rounded down) right of the last. With width 100,
  // step is 55 and the row spans 265 of 304 pixels, and later runners cover earlier ones.
  const int step = fig.width() * 11 / 20;
  const int rowWidth = step * (kRunners - 1) + fig.width();
  const int left = (big.width - rowWidth) / 2 - fig.x0;
  const int top = (big.height - fig.height()) / 2 - fig.y0;
  for (int i = 0; i < kRunners; ++i) blitSprite(big, left + i * step, top, mask, master);

  Image out(kWidth, kHeight, 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int ch = 0; ch < 3; ++ch) {
        int sum = 0;
        for (int j = 0; j < kScale; ++j) {
          for (int i = 0; i < kScale; ++i) sum += big.at(x * kScale + i, y * kScale + j)[ch];
        }
        // This is a rounded mean of the 2 x 2 block: (sum + 2) / 4.
        out.at(x, y)[ch] =
            static_cast<std::uint8_t>((sum + kScale * kScale / 2) / (kScale * kScale));
      }
    }
  }
  return out;
}

// Each of the 25 images is 151 + 8 * 24 = 343 pixels wide. The sprite sits 8 pixels further right
// on each step, and the last step reuses the final phase. The floor fills from groundRow down at
// grey 80, with 200-valued marks every 16 columns in its first three rows.
std::vector<Image> marchFrames(const SpriteSet& sprites) {
  constexpr int kSteps = kPhases + 1;
  const int width = kSpriteWidth + static_cast<int>(kMarchStep) * (kSteps - 1);
  std::vector<Image> frames;
  for (int step = 0; step < kSteps; ++step) {
    Image img(width, kSpriteHeight, 3);
    std::fill(img.data.begin(), img.data.end(), 112);
    for (int x = 0; x < width; ++x) {
      for (int y = sprites.groundRow; y < kSpriteHeight; ++y) {
        const bool mark = x % 16 == 0 && y < sprites.groundRow + 3;
        std::fill_n(img.at(x, y), 3, mark ? 200 : 80);
      }
    }
    const Canvas& frame = sprites.frames[std::min(step, kPhases - 1)];
    blitSprite(img, static_cast<int>(kMarchStep) * step, 0, maskImage(frame), masterImage(frame));
    frames.push_back(std::move(img));
  }
  return frames;
}

}  // namespace artgen
