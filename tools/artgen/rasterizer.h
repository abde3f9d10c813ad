// A tiny hard-edged rasteriser: shapes are sampled at pixel centres into a coverage mask, then
// painted onto a palette-indexed canvas. There is no anti-aliasing on purpose: the sprites are
// drawn on screen with AND/XOR raster operations, which only work cleanly with hard edges.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "geometry.h"

namespace artgen {

// Palette indices, darkest first. Index 0 is the transparent black background.
enum Colour : std::uint8_t {
  kBlack = 0,
  kCavity = 1,
  kDeepShade = 2,
  kShade = 3,
  kBone = 4,
  kHighlight = 5,
};

struct Rgb {
  std::uint8_t r, g, b;
};

inline constexpr std::array<Rgb, 6> kPalette = {{
    {0, 0, 0},
    {46, 41, 36},
    {133, 122, 102},
    {191, 177, 151},
    {230, 220, 195},
    {250, 246, 230},
}};

// Colours for the lit edge, the body and the shaded edge of a bone. Light comes from the upper
// front (up and to the right).
struct Tone {
  Colour lit, body, shaded;
};

inline constexpr Tone kNearTone{kHighlight, kBone, kShade};
inline constexpr Tone kFarTone{kBone, kShade, kDeepShade};

// The smallest box holding every point added to it: pixels, or points of a drawing. Empty (x0
// above x1) until the first point.
template <typename T>
struct Box {
  T x0 = std::numeric_limits<T>::max(), y0 = std::numeric_limits<T>::max();
  T x1 = std::numeric_limits<T>::lowest(), y1 = std::numeric_limits<T>::lowest();

  void add(T x, T y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  void add(const Box& other) {
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
  }
};

// Coverage of one shape on a canvas-sized grid.
class Mask {
 public:
  Mask(int width, int height) : w_(width), h_(height), bits_(width * height, 0) {}
  int width() const { return w_; }
  int height() const { return h_; }
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < w_ && y < h_ && bits_[y * w_ + x] != 0;
  }
  void set(int x, int y) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    bits_[y * w_ + x] = 1;
    x0_ = std::min(x0_, x);
    y0_ = std::min(y0_, y);
    x1_ = std::max(x1_, x);
    y1_ = std::max(y1_, y);
  }
  // Covered pixels lie in columns x0()..x1() and rows y0()..y1(); empty if x0() > x1().
  int x0() const { return x0_; }
  int y0() const { return y0_; }
  int x1() const { return x1_; }
  int y1() const { return y1_; }

  void polygon(std::span<const Vec2> points);
  void ellipse(Vec2 centre, double rx, double ry, double angleDeg = 0);
  void disc(Vec2 centre, double r) { ellipse(centre, r, r); }
  // A segment with round ends whose radius goes linearly from ra to rb.
  void capsule(Vec2 a, Vec2 b, double ra, double rb);
  // One pixel wide, 8-connected.
  void line(Vec2 a, Vec2 b);
  void rect(int x, int y, int w, int h);

 private:
  int w_, h_;
  std::vector<std::uint8_t> bits_;
  int x0_ = 1 << 30, y0_ = 1 << 30, x1_ = -1, y1_ = -1;
};

class Canvas {
 public:
  Canvas(int width, int height)
      : w_(width), h_(height), px_(width * height, kBlack), parts_(width * height, 0) {}
  int width() const { return w_; }
  int height() const { return h_; }
  Colour at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return kBlack;
    return static_cast<Colour>(px_[y * w_ + x]);
  }
  void set(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) put(y * w_ + x, c);
  }
  // The part of the drawing a pixel was last painted for (0 until painted), so that checks can
  // tell the bones apart. Painting tags what it paints with the current part.
  void setPart(std::uint8_t part) { part_ = part; }
  std::uint8_t partAt(int x, int y) const {
    return x < 0 || y < 0 || x >= w_ || y >= h_ ? 0 : parts_[y * w_ + x];
  }
  Mask blankMask() const { return Mask(w_, h_); }

  // Paints a bone: edge pixels facing the light get tone.lit, those facing away tone.shaded.
  // Where the bone lies on or touches bone already drawn, a one pixel cavity rim separates them.
  void paintBone(const Mask& shape, Tone tone);
  // Paints every covered pixel in one colour.
  void paintFlat(const Mask& shape, Colour colour);
  // Paints covered pixels in one colour, but only where something is already drawn.
  void paintOnBone(const Mask& shape, Colour colour);
  // Paints a picture drawn by hand, one string a row from (left, top): H highlight, B bone,
  // S shade, D deep shade, o cavity; anything else is left as it is.
  void paintPixelArt(int left, int top, std::span<const char* const> rows);

 private:
  void rimOver(const Mask& shape);
  void put(int i, Colour c) {
    px_[i] = c;
    parts_[i] = part_;
  }

  int w_, h_;
  std::vector<std::uint8_t> px_, parts_;
  std::uint8_t part_ = 0;
};

}  // namespace artgen
