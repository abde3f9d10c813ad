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
// H near bones, B skull and trunk, S far bones, o cavities. An outline is added around it.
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
    "....S.BBBBBBH...",  //
    "...S..BoooB..H..",  //
    "......BBBBB..H..",  //
    ".......BBB......",  //
    "......S...HH....",  //
    ".....S......H...",  //
    "...SS......HH...",  //
};

Image smallIcon() {
  constexpr int kSize = 16;
  Canvas canvas(kSize, kSize);
  canvas.paintPixelArt(0, 0, kSmallIcon);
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

// Where the pose lands on the supersampled icon: the body from the sole line to the top of the
// neck fitted in, with room left for the skull.
struct IconFit {
  double scale;  // sprite pixels to icon pixels
  Vec2 offset;   // in icon pixels
  int super;

  Vec2 at(Vec2 p) const { return double(super) * (offset + scale * p); }
};

IconFit fitPose(const Pose& pose, const IconStyle& style, int size) {
  std::vector<Vec2> joints = {pose.atlas, pose.c7, pose.trunk.hip};
  for (const LegPose* leg : {&pose.nearLeg, &pose.farLeg}) {
    joints.insert(joints.end(),
                  {leg->knee, leg->ankle, leg->toeTip(), leg->onFoot({foot::kHeel, foot::kSole})});
  }
  for (const ArmPose* arm : {&pose.nearArm, &pose.farArm}) {
    joints.insert(joints.end(), {arm->elbow, arm->wrist});
  }
  Box<double> box;
  for (Vec2 j : joints) box.add(j.x, j.y);
  const double margin = 1.2 + style.bone;
  const double skullSpan = 2 * style.skull + 0.5;
  const double scale = std::min((size - 2 * margin) / (box.x1 - box.x0),
                                (size - 2 * margin - skullSpan) / (box.y1 - box.y0));
  const Vec2 offset{(size - scale * (box.x1 - box.x0)) / 2 - scale * box.x0,
                    size - margin - scale * box.y1};
  return {scale, offset, style.super};
}

// The icon's shapes, back to front.
struct IconShapes {
  Mask far, body, cage, near;
  Vec2 skull;
  double skullRadius;
};

IconShapes drawShapes(const Canvas& canvas, const Pose& pose, const IconStyle& style,
                      const IconFit& fit) {
  const int kSuper = style.super;
  const double r = style.bone * kSuper;
  const auto at = [&](Vec2 p) { return fit.at(p); };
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

  IconShapes shapes{
      canvas.blankMask(), canvas.blankMask(), canvas.blankMask(), canvas.blankMask(), {}, 0};
  // Both arms go behind the rib cage here: at this size the ribs matter more than the
  // near arm.
  addLeg(shapes.far, pose.farLeg);
  addArm(shapes.far, pose.farArm);
  addArm(shapes.far, pose.nearArm);

  const TrunkFrame& t = pose.trunk;
  const double unit = fit.scale * kSuper;  // sprite px to supersampled icon px
  Mask& body = shapes.body;
  body.capsule(at(t.hip), at(pose.c7), r, r);
  body.capsule(at(pose.c7), at(pose.atlas), r * 0.8, r * 0.8);
  body.ellipse(at(t.at(-2, 1)), 9 * unit, 11 * unit, 90 + t.leanDeg);  // pelvis
  shapes.skull = at(pose.atlas) + kSuper * Vec2{0.2 * style.skull, -0.9 * style.skull};
  shapes.skullRadius = style.skull * kSuper;
  const double sr = shapes.skullRadius;
  body.disc(shapes.skull, sr);
  body.ellipse(shapes.skull + sr * Vec2{0.4, 0.7}, sr * 0.6, sr * 0.45);  // jaw
  shapes.cage.ellipse(at(t.at(1, 33)), 15 * unit + r, 24 * unit + r, 90 + t.leanDeg);

  addLeg(shapes.near, pose.nearLeg);
  return shapes;
}

// A dark outline `reach` pixels wide around everything.
Mask outlineAround(const Canvas& canvas, const IconShapes& shapes, int reach) {
  Mask outline = canvas.blankMask();
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      bool hit = false;
      for (int dy = -reach; dy <= reach && !hit; ++dy) {
        for (int dx = -reach; dx <= reach && !hit; ++dx) {
          const int sx = x + dx, sy = y + dy;
          hit = shapes.far.at(sx, sy) || shapes.body.at(sx, sy) || shapes.cage.at(sx, sy) ||
                shapes.near.at(sx, sy);
        }
      }
      if (hit) outline.set(x, y);
    }
  }
  return outline;
}

// Rib cage: bone bars with dark gaps, as many as fit one icon pixel apart, and the spine.
Mask ribBonesIn(const Canvas& canvas, const Pose& pose, const IconStyle& style, const IconFit& fit,
                const Mask& cage) {
  const TrunkFrame& t = pose.trunk;
  const auto at = [&](Vec2 p) { return fit.at(p); };
  const int ribCount = style.ribs;
  Mask ribs = canvas.blankMask();
  for (int i = 0; i < ribCount; ++i) {
    const double b = 50 - (i + 0.5) * 40.0 / ribCount;
    const double rib = style.super * 0.5 * style.stroke;
    ribs.capsule(at(t.at(-14, b + 3)), at(t.at(16, b - 5)), rib, rib);
  }
  const double spine = style.super * 0.6 * style.stroke;
  ribs.capsule(at(t.at(-11, 60)), at(t.at(-11, 5)), spine, spine);
  Mask ribBones = canvas.blankMask();
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (ribs.at(x, y) && cage.at(x, y)) ribBones.set(x, y);
    }
  }
  return ribBones;
}

// Each icon pixel the average colour of its `super` x `super` drawn pixels, as opaque as they
// are covered.
Image averagedDown(const Canvas& canvas, int size, int super) {
  Image icon(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int sum[3] = {0, 0, 0}, covered = 0;
      for (int j = 0; j < super; ++j) {
        for (int i = 0; i < super; ++i) {
          const Colour c = canvas.at(x * super + i, y * super + j);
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
      p[3] = static_cast<std::uint8_t>(255 * covered / (super * super));
    }
  }
  return icon;
}

}  // namespace

Image iconPicture(int size) {
  if (size <= 16) return smallIcon();
  const Pose pose = runCycle()[kIconPhase];
  const IconStyle style = styleFor(size);
  const IconFit fit = fitPose(pose, style, size);
  Canvas canvas(size * style.super, size * style.super);
  const IconShapes shapes = drawShapes(canvas, pose, style, fit);

  canvas.paintFlat(outlineAround(canvas, shapes, style.outline * style.super), kCavity);
  canvas.paintFlat(shapes.far, kShade);
  canvas.paintFlat(shapes.body, kBone);
  canvas.paintFlat(shapes.cage, kCavity);
  canvas.paintFlat(ribBonesIn(canvas, pose, style, fit, shapes.cage), kBone);

  Mask eye = canvas.blankMask();
  const double sr = shapes.skullRadius;
  eye.disc(shapes.skull + sr * Vec2{0.4, 0.0}, std::max(sr * 0.3, style.super * 0.6));
  canvas.paintFlat(eye, kCavity);
  canvas.paintFlat(shapes.near, kHighlight);
  return averagedDown(canvas, size, style.super);
}

}  // namespace artgen
