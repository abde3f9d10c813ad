#include "bones.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace artgen {
namespace {

Vec2 unit(Vec2 v) {
  return (1.0 / length(v)) * v;
}
double angleOf(Vec2 v) {
  return std::atan2(v.y, v.x) * 180.0 / kPi;
}

// Thin bones carry a single flat shade, one step darker than the bone body.
Tone thinTone(Tone t) {
  return {t.shaded, t.shaded, t.shaded};
}

void drawArm(Canvas& c, const ArmPose& arm, Tone tone) {
  const Vec2 upper = unit(arm.elbow - arm.shoulder);
  const Vec2 fore = unit(arm.wrist - arm.elbow);

  // Humerus: a round head in the shoulder, a 3 px shaft and the condyles at the elbow.
  Mask humerus = c.blankMask();
  humerus.disc(arm.shoulder, 2.7);
  humerus.capsule(arm.shoulder, arm.elbow - 1.4 * upper, 1.8, 1.3);
  humerus.ellipse(arm.elbow - 1.4 * upper, 2.2, 1.8, angleOf(upper));
  c.paintBone(humerus, tone);

  // Radius and ulna: two fine lines a pixel apart; the ulna, on the upper arm's side, pokes
  // out past the elbow as the olecranon.
  Vec2 side = backOf(fore);
  if (dot(side, upper) < 0) side = -1.0 * side;
  Mask forearm = c.blankMask();
  forearm.line(arm.elbow + 1.6 * fore - 1.0 * side, arm.wrist - 1.0 * side);
  forearm.line(arm.elbow + 1.8 * upper + 1.0 * side, arm.wrist + 1.0 * side);
  c.paintBone(forearm, tone);

  // A loose fist in line with the forearm, the thumb on its upper side.
  Vec2 top = backOf(fore);
  if (top.y > 0) top = -1.0 * top;
  const Vec2 fist = arm.wrist + 3.4 * fore;
  Mask hand = c.blankMask();
  hand.ellipse(fist, 3.2, 2.5, angleOf(fore));
  hand.capsule(fist + 1.8 * top - 0.6 * fore, fist + 2.6 * top + 2.2 * fore, 0.8, 0.7);
  c.paintBone(hand, tone);
}

void drawLeg(Canvas& c, const LegPose& leg, Tone tone) {
  const Vec2 thigh = unit(leg.knee - leg.hip);
  const Vec2 thighBack = backOf(thigh);
  const Vec2 shank = unit(leg.ankle - leg.knee);
  const Vec2 shankBack = backOf(shank);

  Mask femur = c.blankMask();
  // A small head, so the socket's lit rim shows round it, and the trochanter below and behind.
  femur.disc(leg.hip, 2.2);
  femur.disc(leg.hip + 5.5 * thigh + 2.2 * thighBack, 1.8);
  femur.capsule(leg.hip, leg.knee, 1.3, 1.6);
  femur.ellipse(leg.knee - 0.6 * thigh + 0.8 * thighBack, 2.6, 3.0, angleOf(thigh));  // condyles
  c.paintBone(femur, tone);

  Mask fibula = c.blankMask();
  fibula.line(leg.knee + 5.0 * shank + 3.0 * shankBack, leg.ankle + 2.4 * shankBack);
  fibula.disc(leg.ankle + 2.2 * shankBack + 0.4 * shank, 1.3);
  c.paintBone(fibula, thinTone(tone));

  Mask tibia = c.blankMask();
  tibia.ellipse(leg.knee + 3.3 * shank + 0.3 * shankBack, 1.5, 3.1, angleOf(shank));  // plateau
  tibia.capsule(leg.knee + 3.0 * shank, leg.ankle - 1.5 * shank, 1.6, 1.2);
  tibia.disc(leg.ankle - 1.4 * shank - 0.6 * shankBack, 1.9);  // malleolus
  c.paintBone(tibia, tone);

  Mask patella = c.blankMask();
  patella.ellipse(leg.knee - 0.3 * thigh - 3.9 * thighBack, 2.2, 1.3, angleOf(thigh));
  c.paintBone(patella, tone);

  // Talus, heel knob and the metatarsal wedge, pitched by the foot angle; the toes follow
  // separately because they stay flat on the ground while the heel rises.
  Mask tarsals = c.blankMask();
  tarsals.disc(leg.onFoot({0.3, -1.4}), 2.6);
  tarsals.ellipse(leg.onFoot(foot::kHeelCentre), foot::kHeelRx, foot::kHeelRy, -leg.footDeg);
  std::vector<Vec2> wedge;
  for (Vec2 v : foot::kMetatarsals) wedge.push_back(leg.onFoot(v));
  tarsals.polygon(wedge);
  c.paintBone(tarsals, tone);

  Mask toes = c.blankMask();
  toes.capsule(leg.onFoot(foot::kToeRoot) + 0.8 * forwardPitched(leg.toeDeg), leg.toeTip(),
               foot::kToeRadius, foot::kToeRadius * 0.8);
  c.paintBone(toes, tone);
}

// Vertebra blocks stacked straight up the picture with one pixel between them, so the gaps
// never close or double up as the trunk leans.
void drawBlocks(Canvas& c, Vec2 bottom, Vec2 top, int width, int height, Tone tone,
                double bulge = 0) {
  const int pitch = height + 1;
  const int y0 = static_cast<int>(std::floor(bottom.y)) - height / 2;
  const int count = static_cast<int>((bottom.y - top.y) / pitch) + 1;
  for (int j = 0; j < count; ++j) {
    const double t = count > 1 ? double(j) / (count - 1) : 0;
    const double x = bottom.x + t * (top.x - bottom.x) + bulge * std::sin(kPi * t);
    Mask block = c.blankMask();
    block.rect(static_cast<int>(std::floor(x)) - width / 2, y0 - pitch * j, width, height);
    c.paintBone(block, tone);
  }
}

// The sacrum and the lumbar column go in before the hip bone, whose crest overlaps the lowest
// lumbar vertebra as it does in profile.
void drawLowerSpine(Canvas& c, const TrunkFrame& t) {
  const Vec2 wedge[] = {t.at(-5.5, 9),     t.at(-11.5, 9.5), t.at(-13.5, 4), t.at(-13, -2),
                        t.at(-11.5, -7.5), t.at(-9.5, -8.5), t.at(-9, -3),   t.at(-7.5, 3)};
  Mask sacrum = c.blankMask();
  sacrum.polygon(wedge);
  c.paintBone(sacrum, kFarTone);
  drawBlocks(c, t.at(-7, 10), t.at(-8, 30), 5, 4, kNearTone, 1.5);  // lumbar, lordotic
}

void drawPelvis(Canvas& c, const TrunkFrame& t) {
  // The hip bone in profile, round from the front: the ilium's fan with its crest from the ASIS
  // over to the PSIS, the sciatic notch, the ischium down to its tuberosity, and the pubis
  // forward under the hip socket, back up past the AIIS.
  const Vec2 outline[] = {
      t.at(8, 7.5),    t.at(6.5, 10.5),   t.at(3.5, 12.5),   t.at(-0.5, 13.2), t.at(-4.5, 12.3),
      t.at(-8, 9.8),   t.at(-10, 6.8),    t.at(-10.3, 5),    t.at(-9, 3.6),    t.at(-6.5, 2.6),
      t.at(-4.8, 0.5), t.at(-5, -2),      t.at(-6.8, -3.4),  t.at(-5.8, -4.6), t.at(-6.4, -7.5),
      t.at(-6, -10.4), t.at(-3.6, -11.6), t.at(-1.6, -10.4), t.at(1, -9.6),    t.at(4, -9.4),
      t.at(6.6, -8.6), t.at(7.4, -6.8),   t.at(6.6, -5.4),   t.at(4.8, -4.2),  t.at(4.6, -2.4),
      t.at(5.2, 0.5),  t.at(6, 2.6),      t.at(5.2, 4.6),
  };
  Mask pelvis = c.blankMask();
  pelvis.polygon(outline);
  c.paintBone(pelvis, kNearTone);

  // The wing's outer face turns away from the light behind the ASIS, under a light rim along
  // the crest.
  const Vec2 fossa[] = {t.at(2.5, 10.2), t.at(-1, 11.2),  t.at(-5, 10.5), t.at(-7.5, 8.5),
                        t.at(-8, 6),     t.at(-5.5, 4.2), t.at(-2, 5),    t.at(1, 7.5)};
  Mask hollow = c.blankMask();
  hollow.polygon(fossa);
  c.paintFlat(hollow, kShade);

  // The hip socket, a dark cup round the femur's head, and the obturator foramen below and in
  // front of it.
  Mask socketRim = c.blankMask();
  socketRim.disc(t.hip, 5.3);
  c.paintFlat(socketRim, kHighlight);
  Mask holes = c.blankMask();
  holes.disc(t.hip, 4.3);
  holes.ellipse(t.at(2.2, -6.4), 2.4, 1.6, t.leanDeg);
  c.paintFlat(holes, kCavity);
}

void drawUpperSpine(Canvas& c, const Pose& p) {
  const TrunkFrame& t = p.trunk;
  drawBlocks(c, t.at(-10, 31), t.at(-10, 54), 3, 3, kFarTone);  // thoracic, behind the ribs
  drawBlocks(c, p.c7, p.atlas, 3, 2, kNearTone);                // cervical
}

// Smooth curve through the given points (Catmull-Rom), sampled `steps` times per span.
std::vector<Vec2> smoothCurve(std::span<const Vec2> pts, int steps) {
  std::vector<Vec2> out;
  const int n = static_cast<int>(pts.size());
  for (int i = 0; i + 1 < n; ++i) {
    const Vec2 p0 = pts[std::max(i - 1, 0)], p1 = pts[i], p2 = pts[i + 1];
    const Vec2 p3 = pts[std::min(i + 2, n - 1)];
    for (int s = 0; s < steps; ++s) {
      const double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
      out.push_back(0.5 * ((2 * t3 - 3 * t2 + 1) * (2.0 * p1) + (t3 - 2 * t2 + t) * (p2 - p0) +
                           (-2 * t3 + 3 * t2) * (2.0 * p2) + (t3 - t2) * (p3 - p1)));
    }
  }
  out.push_back(pts[n - 1]);
  return out;
}

void drawRibs(Canvas& c, const TrunkFrame& t) {
  constexpr int kRibs = 8, kTrueRibs = 6;
  std::vector<std::vector<Vec2>> ribs;
  for (int i = 0; i < kRibs; ++i) {
    // From the spine each rib sweeps down and forward and (for the true ribs) climbs along its
    // cartilage to the sternum. All have the same sweep, so neighbours never run together.
    const double back = 53 - 3.4 * i;
    std::vector<Vec2> knots = {{-8, back}};
    if (i < kTrueRibs) {
      knots.insert(knots.end(), {{-5.5, back - 5}, {3.5, back - 10.5}, {10.5, 47 - 2.6 * i}});
    } else {
      // Floating ribs stop short, clear of the lumbar spine.
      const double f = i - kTrueRibs;
      knots.insert(knots.end(), {{-5 - f, back - 3.8 + f}, {1.5 - 4 * f, 25.5 + f}});
    }
    std::vector<Vec2> path;
    for (Vec2 q : smoothCurve(knots, 6)) path.push_back(t.at(q.x, q.y));
    ribs.push_back(path);
  }

  // Dark inside of the cage: the gaps between the ribs.
  Mask inside = c.blankMask();
  for (int i = 0; i + 1 < kRibs; ++i) {
    std::vector<Vec2> band = ribs[i];
    band.insert(band.end(), ribs[i + 1].rbegin(), ribs[i + 1].rend());
    inside.polygon(band);
  }
  c.paintFlat(inside, kCavity);

  Mask bones = c.blankMask();
  for (const auto& rib : ribs) {
    for (std::size_t s = 1; s < rib.size(); ++s) bones.line(rib[s - 1], rib[s]);
  }
  bones.capsule(t.at(10.5, 48), t.at(10.5, 33), 1.1, 0.9);  // sternum
  c.paintBone(bones, kNearTone);

  Mask clavicle = c.blankMask();
  clavicle.capsule(t.at(10, 48.5), t.at(-2, 54.5), 1.1, 1.2);
  c.paintBone(clavicle, kNearTone);
}

// The skull in profile, pixel by pixel: it is held level, so it is the same in every phase and
// is drawn the way it should read at 1:1. H highlight, B bone, S shade, D deep shade, o cavity.
// Round orbit under the brow ridge, the nasal notch below the nasal bones, the cheekbone and
// zygomatic arch running back to the ear hole, the upper and lower tooth rows, and the mandible:
// its ramus rises in front of the ear, clear of the skull behind the arch.
constexpr int kSkullWidth = 20, kSkullHeight = 23;
constexpr const char* kSkull[kSkullHeight] = {
    "......HHHHHHH.......",  //
    "....HHBBBBBBBHH.....",  //
    "...HBBBBBBBBBBBH....",  //
    "..HBBBBBBBBBBBBBH...",  //
    ".SBBBBBBBBBBBBBBBH..",  //
    ".SBBBBBBBBBBBBBBBBH.",  //
    "SBBBBBBBBBBBBBBBBBH.",  //
    "SBBBBBBBBBBBBBBBBBBH",  //
    "SBBBBBBBBBBBBBSSHHHH",  //
    "SBBBBBBBBBBBBSoooSBH",  //
    "SBBBBBBBBBBBSoooooBH",  //
    "SBBBBBBBBBBBSoooooBH",  //
    ".SBBooBBBBBBSoooooBH",  //
    ".SBBooBBBBBBBSoooBBS",  //
    "..SBBBHHHHHHHHBBSoB.",  //
    "...SS.BooooSBBBSooB.",  //
    "....S.BB.SBBBBBBBBH.",  //
    "......BB.SHoHoHoHoH.",  //
    "......SBoBoBoBoBoB..",  //
    "......SBBBBBBBBBBBBH",  //
    "......SBBBBBBBBBBBBH",  //
    ".......SSBBBBBBBBBS.",  //
    ".........SSSSSSSS...",  //
};
// Where the top of the neck meets the grid.
constexpr Vec2 kSkullAtlas{5.0, 16.0};

void drawSkull(Canvas& c, Vec2 atlas) {
  const int ox = static_cast<int>(std::lround(atlas.x - kSkullAtlas.x));
  const int oy = static_cast<int>(std::lround(atlas.y - kSkullAtlas.y));
  Mask shape = c.blankMask();
  for (int y = 0; y < kSkullHeight; ++y) {
    for (int x = 0; x < kSkullWidth; ++x) {
      if (kSkull[y][x] != '.') shape.set(ox + x, oy + y);
    }
  }
  c.paintBone(shape, kNearTone);  // the neck under it gets its dark rim
  c.paintPixelArt(ox, oy, kSkull);
}

}  // namespace

void drawSkeleton(Canvas& canvas, const Pose& pose) {
  canvas.setPart(kFarArmPart);
  drawArm(canvas, pose.farArm, kFarTone);
  canvas.setPart(kFarLegPart);
  drawLeg(canvas, pose.farLeg, kFarTone);
  canvas.setPart(kSpinePart);
  drawLowerSpine(canvas, pose.trunk);
  canvas.setPart(kPelvisPart);
  drawPelvis(canvas, pose.trunk);
  canvas.setPart(kSpinePart);
  drawUpperSpine(canvas, pose);
  canvas.setPart(kRibsPart);
  drawRibs(canvas, pose.trunk);
  canvas.setPart(kSkullPart);
  drawSkull(canvas, pose.atlas);
  canvas.setPart(kNearLegPart);
  drawLeg(canvas, pose.nearLeg, kNearTone);
  canvas.setPart(kNearArmPart);
  drawArm(canvas, pose.nearArm, kNearTone);
  canvas.setPart(kNoPart);
}

}  // namespace artgen
