// The program icon. At 16 to 48 pixels the sprite's fine bones would vanish, so the icon
// redraws the same pose with thick bones, a big skull and a dark outline that keeps it
// visible on light title bars.
#include <algorithm>
#include <vector>

#include "pictures.h"
#include "skeleton_pose.h"

namespace artgen {
namespace {

constexpr int kIconPhase = 10;  // right toe-off: legs and arms well apart
struct IconStyle {
  int super;     // drawn this much larger, then averaged down
  double bone;   // bone radius, in icon pixels
  double skull;  // skull radius, in icon pixels
  int ribs;
  int outline;    // width of the dark outline, in icon pixels
  double stroke;  // rib and spine thickness, relative to one icon pixel
};

IconStyle styleFor(int size) {
  if (size <= 32) return {4, 0.6, 3.6, 3, 1, 1.0};
  if (size <= 48) return {4, 0.8, 5.0, 4, 1, 1.0};
  // The large icons of desktop menus: the 48 pixel drawing grown, with more ribs. Twice
  // oversampled is smooth enough at this size and keeps the outline pass quick.
  const double grow = size / 48.0;
  return {2, 0.8 * grow, 5.0 * grow, 6, static_cast<int>(grow * 0.6 + 0.5), grow};
}

// At 16 pixels any drawing from the pose turns to mush, so that size is drawn by hand:
// W near bones, B skull and trunk, S far bones, o cavities. An outline is added around it.
constexpr const char* kSmallIcon[16] = {
    "................",  //
    ".......BBBB.....",  //
    "......BBBBBB....",  //
    "......BBBBoBB...",  //
    "......BBBBBBB...",  //
    ".......BBoBo....",  //
    "........BB......",  //
    "......BBBBBB....",  //
    ".....SBoooBB....",  //
    "....S.BBBBBBW...",  //
    "...S..BoooB..W..",  //
    "......BBBBB..W..",  //
    ".......BBB......",  //
    "......S...WW....",  //
    ".....S......W...",  //
    "...SS......WW...",  //
};

Image smallIcon() {
  constexpr int kSize = 16;
  Canvas canvas(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      switch (kSmallIcon[y][x]) {
        case 'W':
          canvas.set(x, y, kHighlight);
          break;
        case 'B':
          canvas.set(x, y, kBone);
          break;
        case 'S':
          canvas.set(x, y, kShade);
          break;
        case 'o':
          canvas.set(x, y, kCavity);
          break;
        default:
          break;
      }
    }
  }
  Image icon(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Colour c = canvas.at(x, y);
      if (c == kBlack) {
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (canvas.at(x + dx, y + dy) != kBlack) c = kCavity;
          }
        }
        if (c == kBlack) continue;
      }
      std::uint8_t* p = icon.at(x, y);
      p[0] = kPalette[c].r;
      p[1] = kPalette[c].g;
      p[2] = kPalette[c].b;
      p[3] = 255;
    }
  }
  return icon;
}

}  // namespace

Image iconPicture(int size) {
  if (size <= 16) return smallIcon();
  const Pose pose = runCycle()[kIconPhase];
  const IconStyle style = styleFor(size);
  const int kSuper = style.super;
  const int big = size * kSuper;

  // Fit the body from the sole line to the top of the neck, leaving room for the skull.
  std::vector<Vec2> joints = {pose.atlas, pose.c7, pose.trunk.hip};
  for (const LegPose* leg : {&pose.nearLeg, &pose.farLeg}) {
    joints.insert(joints.end(),
                  {leg->knee, leg->ankle, leg->toeTip(), leg->onFoot({foot::kHeel, foot::kSole})});
  }
  for (const ArmPose* arm : {&pose.nearArm, &pose.farArm}) {
    joints.insert(joints.end(), {arm->elbow, arm->wrist});
  }
  double x0 = joints[0].x, x1 = x0, y0 = joints[0].y, y1 = y0;
  for (Vec2 j : joints) {
    x0 = std::min(x0, j.x);
    x1 = std::max(x1, j.x);
    y0 = std::min(y0, j.y);
    y1 = std::max(y1, j.y);
  }
  const double margin = 1.2 + style.bone;
  const double skullSpan = 2 * style.skull + 0.5;
  const double scale =
      std::min((size - 2 * margin) / (x1 - x0), (size - 2 * margin - skullSpan) / (y1 - y0));
  const Vec2 offset{(size - scale * (x1 - x0)) / 2 - scale * x0, size - margin - scale * y1};
  auto at = [&](Vec2 p) { return double(kSuper) * (offset + scale * p); };
  const double r = style.bone * kSuper;

  auto addLeg = [&](Mask& m, const LegPose& leg) {
    m.capsule(at(leg.hip), at(leg.knee), r, r);
    m.capsule(at(leg.knee), at(leg.ankle), r, r);
    m.capsule(at(leg.onFoot({foot::kHeel, foot::kSole + 1})), at(leg.toeTip()), r, r * 0.8);
  };
  auto addArm = [&](Mask& m, const ArmPose& arm) {
    m.capsule(at(arm.shoulder), at(arm.elbow), r, r);
    m.capsule(at(arm.elbow), at(arm.wrist), r, r);
    m.disc(at(arm.wrist), r * 1.5);
  };

  // Both arms go behind the rib cage here: at this size the ribs matter more than the
  // near arm.
  Canvas canvas(big, big);
  Mask far = canvas.blankMask();
  addLeg(far, pose.farLeg);
  addArm(far, pose.farArm);
  addArm(far, pose.nearArm);

  const TrunkFrame& t = pose.trunk;
  const double unit = scale * kSuper;  // sprite px to supersampled icon px
  Mask body = canvas.blankMask();
  body.capsule(at(t.hip), at(pose.c7), r, r);
  body.capsule(at(pose.c7), at(pose.atlas), r * 0.8, r * 0.8);
  body.ellipse(at(t.at(-2, 1)), 9 * unit, 11 * unit, 90 + t.leanDeg);  // pelvis
  const Vec2 skull = at(pose.atlas) + kSuper * Vec2{0.2 * style.skull, -0.9 * style.skull};
  const double sr = style.skull * kSuper;
  body.disc(skull, sr);
  body.ellipse(skull + sr * Vec2{0.4, 0.7}, sr * 0.6, sr * 0.45);  // jaw
  Mask cage = canvas.blankMask();
  cage.ellipse(at(t.at(1, 33)), 15 * unit + r, 24 * unit + r, 90 + t.leanDeg);

  Mask near = canvas.blankMask();
  addLeg(near, pose.nearLeg);

  // Dark outline one icon pixel wide around everything, then the bones.
  Mask outline = canvas.blankMask();
  const int reach = style.outline * kSuper;
  for (int y = 0; y < big; ++y) {
    for (int x = 0; x < big; ++x) {
      bool hit = false;
      for (int dy = -reach; dy <= reach && !hit; ++dy) {
        for (int dx = -reach; dx <= reach && !hit; ++dx) {
          const int sx = x + dx, sy = y + dy;
          hit = far.at(sx, sy) || body.at(sx, sy) || cage.at(sx, sy) || near.at(sx, sy);
        }
      }
      if (hit) outline.set(x, y);
    }
  }
  canvas.paintFlat(outline, kCavity);
  canvas.paintFlat(far, kShade);
  canvas.paintFlat(body, kBone);
  canvas.paintFlat(cage, kCavity);

  // Rib cage: bone bars with dark gaps, as many as fit one icon pixel apart.
  const int ribCount = style.ribs;
  Mask ribs = canvas.blankMask();
  for (int i = 0; i < ribCount; ++i) {
    const double b = 50 - (i + 0.5) * 40.0 / ribCount;
    const double rib = kSuper * 0.5 * style.stroke;
    ribs.capsule(at(t.at(-14, b + 3)), at(t.at(16, b - 5)), rib, rib);
  }
  const double spine = kSuper * 0.6 * style.stroke;
  ribs.capsule(at(t.at(-11, 60)), at(t.at(-11, 5)), spine, spine);
  Mask ribBones = canvas.blankMask();
  for (int y = 0; y < big; ++y) {
    for (int x = 0; x < big; ++x) {
      if (ribs.at(x, y) && cage.at(x, y)) ribBones.set(x, y);
    }
  }
  canvas.paintFlat(ribBones, kBone);

  Mask eye = canvas.blankMask();
  eye.disc(skull + sr * Vec2{0.4, 0.0}, std::max(sr * 0.3, kSuper * 0.6));
  canvas.paintFlat(eye, kCavity);
  canvas.paintFlat(near, kHighlight);

  Image icon(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int sum[3] = {0, 0, 0}, covered = 0;
      for (int j = 0; j < kSuper; ++j) {
        for (int i = 0; i < kSuper; ++i) {
          const Colour c = canvas.at(x * kSuper + i, y * kSuper + j);
          if (c == kBlack) continue;
          ++covered;
          sum[0] += kPalette[c].r;
          sum[1] += kPalette[c].g;
          sum[2] += kPalette[c].b;
        }
      }
      if (covered == 0) continue;
      std::uint8_t* p = icon.at(x, y);
      for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<std::uint8_t>(sum[ch] / covered);
      p[3] = static_cast<std::uint8_t>(255 * covered / (kSuper * kSuper));
    }
  }
  return icon;
}

}  // namespace artgen
