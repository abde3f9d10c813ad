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

  Mask humerus = c.blankMask();
  humerus.disc(arm.shoulder, 2.8);
  humerus.capsule(arm.shoulder, arm.elbow - 1.0 * upper, 1.4, 1.2);
  humerus.disc(arm.elbow - 1.2 * upper, 2.0);
  c.paintBone(humerus, tone);

  // Radius and ulna: two fine lines; the ulna pokes out behind the elbow as the olecranon.
  Vec2 side = backOf(fore);
  if (dot(side, upper) < 0) side = -1.0 * side;
  Mask forearm = c.blankMask();
  forearm.line(arm.elbow + 1.6 * upper + 0.6 * side, arm.wrist + 0.8 * side);
  forearm.line(arm.elbow + 2.0 * fore - 1.2 * side, arm.wrist - 1.2 * side);
  c.paintBone(forearm, tone);

  // A loose fist with the thumb on its upper side.
  Vec2 top = backOf(fore);
  if (top.y > 0) top = -1.0 * top;
  const Vec2 fist = arm.wrist + 3.2 * fore;
  Mask hand = c.blankMask();
  hand.ellipse(fist, 3.3, 2.7, angleOf(fore));
  hand.capsule(fist + 1.6 * top - 0.8 * fore, fist + 2.9 * top + 1.6 * fore, 0.7, 0.6);
  c.paintBone(hand, tone);
}

void drawLeg(Canvas& c, const LegPose& leg, Tone tone) {
  const Vec2 thigh = unit(leg.knee - leg.hip);
  const Vec2 thighBack = backOf(thigh);
  const Vec2 shank = unit(leg.ankle - leg.knee);
  const Vec2 shankBack = backOf(shank);

  Mask femur = c.blankMask();
  femur.disc(leg.hip, 2.6);
  femur.disc(leg.hip + 4.0 * thigh + 2.4 * thighBack, 1.8);  // greater trochanter
  femur.capsule(leg.hip, leg.knee, 1.6, 1.6);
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

void drawPelvis(Canvas& c, const TrunkFrame& t) {
  // The sacrum sits between the hip bones, so it shows darker behind the ilium.
  const Vec2 wedge[] = {t.at(-6.5, 9),   t.at(-12.5, 8), t.at(-14, 2), t.at(-13, -4),
                        t.at(-11.5, -8), t.at(-10, -4),  t.at(-8.5, 3)};
  Mask sacrum = c.blankMask();
  sacrum.polygon(wedge);
  c.paintBone(sacrum, kFarTone);

  // Ilium fan (crest on top, ASIS in front, PSIS behind), the sciatic notch, then the ischium
  // and pubis hooking round under the hip socket.
  const Vec2 outline[] = {
      t.at(7, 3.5),   t.at(6.5, 7),   t.at(4, 10.5),     t.at(0, 12.5),   t.at(-5, 12.5),
      t.at(-9, 10.5), t.at(-11, 7),   t.at(-10, 4),      t.at(-7, 1),     t.at(-6.5, -1.5),
      t.at(-8.5, -4), t.at(-8, -7.5), t.at(-6.5, -10.5), t.at(-3.5, -11), t.at(0, -9.5),
      t.at(4.5, -8),  t.at(6.5, -6),  t.at(6.5, -3.5),   t.at(4, -2.5),   t.at(5.5, 0.5),
      t.at(5.5, 2),
  };
  Mask pelvis = c.blankMask();
  pelvis.polygon(outline);
  c.paintBone(pelvis, kNearTone);

  // The wing's hollow, leaving a light rim along the crest.
  const Vec2 fossa[] = {t.at(4.5, 5),  t.at(3, 8.5),  t.at(-1, 10.5),  t.at(-5, 10.5),
                        t.at(-8, 8.5), t.at(-8.5, 6), t.at(-5.5, 3.5), t.at(0, 4)};
  Mask hollow = c.blankMask();
  hollow.polygon(fossa);
  c.paintFlat(hollow, kDeepShade);

  Mask socketRim = c.blankMask();
  socketRim.disc(t.hip, 4.2);
  c.paintFlat(socketRim, kShade);
  Mask holes = c.blankMask();
  holes.disc(t.hip, 2.8);
  holes.ellipse(t.at(2, -6.3), 2.4, 1.5, t.leanDeg);  // obturator foramen
  c.paintFlat(holes, kCavity);
}

// Square vertebra blocks stacked straight up the picture with one pixel between them, so the
// gaps never close or double up as the trunk leans.
void drawBlocks(Canvas& c, Vec2 bottom, Vec2 top, int size, Tone tone, double bulge = 0) {
  const int pitch = size + 1;
  const int y0 = static_cast<int>(std::floor(bottom.y)) - size / 2;
  const int count = static_cast<int>((bottom.y - top.y) / pitch) + 1;
  for (int j = 0; j < count; ++j) {
    const double t = count > 1 ? double(j) / (count - 1) : 0;
    const double x = bottom.x + t * (top.x - bottom.x) + bulge * std::sin(kPi * t);
    Mask block = c.blankMask();
    block.rect(static_cast<int>(std::floor(x)) - size / 2, y0 - pitch * j, size, size);
    c.paintBone(block, tone);
  }
}

void drawSpine(Canvas& c, const Pose& p) {
  const TrunkFrame& t = p.trunk;
  drawBlocks(c, t.at(-10, 26), t.at(-10, 54), 3, kFarTone);       // thoracic, behind the ribs
  drawBlocks(c, t.at(-8, 7), t.at(-8.5, 23), 3, kNearTone, 2.0);  // lumbar, lordotic
  drawBlocks(c, p.c7, p.atlas, 2, kNearTone);                     // cervical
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
  constexpr int kRibs = 9, kTrueRibs = 7;
  std::vector<std::vector<Vec2>> ribs;
  for (int i = 0; i < kRibs; ++i) {
    // From the spine each rib sweeps down and forward and (for the true ribs) climbs along its
    // cartilage to the sternum. All have the same sweep, so neighbours never run together.
    const double back = 53 - 3.6 * i;
    std::vector<Vec2> knots = {{-8, back}};
    if (i < kTrueRibs) {
      knots.insert(knots.end(), {{-5.5, back - 5}, {3.5, back - 10.5}, {10.5, 47 - 2.6 * i}});
    } else {
      // Floating ribs stop short, clear of the lumbar spine.
      const double f = i - kTrueRibs;
      knots.insert(knots.end(), {{-5 - f, back - 3.8 + f}, {2 - 5 * f, 19.5 + 0.3 * f}});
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
  bones.capsule(t.at(10.5, 48), t.at(10.5, 31), 1.1, 0.9);  // sternum
  c.paintBone(bones, kNearTone);

  Mask clavicle = c.blankMask();
  clavicle.capsule(t.at(10, 48.5), t.at(-2, 54.5), 1.1, 1.2);
  c.paintBone(clavicle, kNearTone);
}

void drawSkull(Canvas& c, Vec2 atlas) {
  // The head stays level, so it is drawn on whole pixels and looks the same in every phase.
  // Local coordinates: x forward, y up, origin at the jaw joint just above the atlas.
  const int ox = static_cast<int>(std::lround(atlas.x - 1.0));
  const int oy = static_cast<int>(std::lround(atlas.y - 2.5));
  auto at = [&](double x, double y) { return Vec2{ox + x, oy - y}; };

  Mask head = c.blankMask();
  head.ellipse(at(-0.4, 5.5), 9.9, 8.6);
  const Vec2 face[] = {at(3, 4),       at(9, 6.5),     at(11.2, 5.6),  at(10.6, 4.6),
                       at(10.8, 1.2),  at(12.2, -1.2), at(11.2, -2.2), at(11.4, -5.6),
                       at(10.8, -6.4), at(4.5, -6.4),  at(2.5, -2.5),  at(2, 1)};
  head.polygon(face);
  c.paintBone(head, kNearTone);

  const Vec2 jaw[] = {at(-1.2, -1), at(1.2, -1),    at(1.8, -3.5), at(3.5, -6.4), at(11, -6.6),
                      at(11.2, -8), at(10.2, -9.6), at(3.5, -9.4), at(0, -8.2),   at(-1.6, -4)};
  Mask mandible = c.blankMask();
  mandible.polygon(jaw);
  c.paintBone(mandible, kNearTone);

  Mask holes = c.blankMask();
  holes.rect(ox + 6, oy - 5, 4, 4);                                   // orbit
  holes.rect(ox + 10, oy + 1, 1, 2);                                  // nasal notch
  holes.rect(ox - 4, oy - 2, 2, 2);                                   // ear hole
  holes.line(at(2.5, -0.5), at(7.5, -0.5));                           // under the zygomatic arch
  for (int x = 5; x <= 9; x += 2) holes.rect(ox + x, oy + 5, 1, 1);   // between upper teeth
  for (int x = 6; x <= 10; x += 2) holes.rect(ox + x, oy + 7, 1, 1);  // between lower teeth
  c.paintOnBone(holes, kCavity);
}

}  // namespace

void drawSkeleton(Canvas& canvas, const Pose& pose) {
  drawArm(canvas, pose.farArm, kFarTone);
  drawLeg(canvas, pose.farLeg, kFarTone);
  drawPelvis(canvas, pose.trunk);
  drawSpine(canvas, pose);
  drawRibs(canvas, pose.trunk);
  drawSkull(canvas, pose.atlas);
  drawLeg(canvas, pose.nearLeg, kNearTone);
  drawArm(canvas, pose.nearArm, kNearTone);
}

}  // namespace artgen
