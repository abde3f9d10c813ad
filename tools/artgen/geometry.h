// Small 2-D vector helpers. Picture coordinates: x to the right, y downward.
#pragma once

#include <cmath>

namespace artgen {

inline constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
  double x = 0;
  double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(double s, Vec2 v) {
  return {s * v.x, s * v.y};
}
inline double dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline double length(Vec2 v) {
  return std::sqrt(dot(v, v));
}
inline Vec2 lerp(Vec2 a, Vec2 b, double t) {
  return a + t * (b - a);
}

inline double radians(double deg) {
  return deg * kPi / 180.0;
}

// Unit vector pointing down, swung forward (toward +x) by deg.
inline Vec2 downSwung(double deg) {
  return {std::sin(radians(deg)), std::cos(radians(deg))};
}

// Unit vector pointing forward, pitched up (toward -y) by deg.
inline Vec2 forwardPitched(double deg) {
  return {std::cos(radians(deg)), -std::sin(radians(deg))};
}

// The perpendicular that points to the back (-x) for a limb hanging down.
inline Vec2 backOf(Vec2 dir) {
  return {-dir.y, dir.x};
}

}  // namespace artgen
