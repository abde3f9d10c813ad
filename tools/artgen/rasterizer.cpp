/*
 * Fills coverage masks by testing pixel centres inside each shape's bounding box, clipped to the
 * grid. Each Mask keeps the box of the pixels it has set. The Canvas paint methods visit only that
 * box, widened by one pixel when they look for rims, and write palette colours together with the
 * current part tag. paintBone first marks a cavity rim around the shape where it meets drawn
 * pixels, then paints the shape with lit, body and shaded edges.
 */
#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace artgen {
namespace {

struct Box {
  int x0, y0, x1, y1;  // inclusive pixel range
};

// Floors the bounds and clips them to the grid; a shape wholly off the grid yields x0 > x1 or y0 >
// y1, so sample visits nothing.
Box boxAround(double minX, double minY, double maxX, double maxY, int w, int h) {
  return {std::max(0, static_cast<int>(std::floor(minX))),
          std::max(0, static_cast<int>(std::floor(minY))),
          std::min(w - 1, static_cast<int>(std::floor(maxX))),
          std::min(h - 1, static_cast<int>(std::floor(maxY)))};
}

template <typename Inside>
void sample(Mask& mask, Box box, Inside inside) {
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      if (inside(Vec2{x + 0.5, y + 0.5})) mask.set(x, y);
    }
  }
}

}  // namespace

void Mask::polygon(std::span<const Vec2> points) {
  // A polygon with fewer than three points covers nothing.
  if (points.size() < 3) return;
  double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (Vec2 p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  sample(*this, boxAround(minX, minY, maxX, maxY, w_, h_), [&](Vec2 c) {
    bool in = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      Vec2 a = points[i], b = points[j];
      // This is an even-odd crossing test. The straddle condition skips horizontal edges, so the
      // division never sees b.y == a.y.
      if ((a.y > c.y) != (b.y > c.y) && c.x < a.x + (c.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
        in = !in;
      }
    }
    return in;
  });
}

void Mask::ellipse(Vec2 centre, double rx, double ry, double angleDeg) {
  // The larger radius bounds the ellipse at any rotation angle.
  const double r = std::max(rx, ry);
  const double cs = std::cos(radians(angleDeg)), sn = std::sin(radians(angleDeg));
  sample(*this, boxAround(centre.x - r, centre.y - r, centre.x + r, centre.y + r, w_, h_),
         [&](Vec2 c) {
           const Vec2 d = c - centre;
           // Rotates the offset into the ellipse's own axes before the unit-circle test.
           const double u = (d.x * cs + d.y * sn) / rx, v = (-d.x * sn + d.y * cs) / ry;
           return u * u + v * v <= 1.0;
         });
}

void Mask::capsule(Vec2 a, Vec2 b, double ra, double rb) {
  const double r = std::max(ra, rb);
  const Vec2 ab = b - a;
  // The floor on len2 keeps coincident ends from dividing by zero. There t becomes 0 and the shape
  // is a disc of radius ra.
  const double len2 = std::max(dot(ab, ab), 1e-9);
  sample(*this,
         boxAround(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
                   std::max(a.y, b.y) + r, w_, h_),
         [&](Vec2 c) {
           // t is the clamped projection onto the segment, and the radius is interpolated along
           // it. For example, ra 2, rb 4 and t 0.5 give 3.
           const double t = std::clamp(dot(c - a, ab) / len2, 0.0, 1.0);
           const double rr = ra + t * (rb - ra);
           const Vec2 d = c - (a + t * ab);
           return dot(d, d) <= rr * rr;
         });
}

// Bresenham's algorithm between the floored end pixels; set drops steps that fall off the grid.
void Mask::line(Vec2 a, Vec2 b) {
  int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
  const int x1 = static_cast<int>(std::floor(b.x)), y1 = static_cast<int>(std::floor(b.y));
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// A zero or negative w or h paints nothing; pixels off the grid are dropped by set.
void Mask::rect(int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) set(i, j);
  }
}

// Visits the covered area of `shape` widened by `grow` pixels, clipped to the canvas.
template <typename Visit>
void forArea(const Canvas& c, const Mask& shape, int grow, Visit visit) {
  // An empty mask has x0() far above x1(), so nothing is visited.
  const int x0 = std::max(0, shape.x0() - grow), x1 = std::min(c.width() - 1, shape.x1() + grow);
  const int y0 = std::max(0, shape.y0() - grow), y1 = std::min(c.height() - 1, shape.y1() + grow);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) visit(x, y);
  }
}

void Canvas::rimOver(const Mask& shape) {
  // Decide every rim pixel before painting any, so the rim does not feed on itself.
  std::vector<int> rim;
  forArea(*this, shape, 1, [&](int x, int y) {
    // A rim pixel lies outside the shape, is already drawn, and has a shape pixel among its eight
    // neighbours.
    if (shape.at(x, y) || at(x, y) == kBlack) return;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (shape.at(x + dx, y + dy)) {
          rim.push_back(y * w_ + x);
          return;
        }
      }
    }
  });
  // put also tags the rim pixel with the current part.
  for (int i : rim) put(i, kCavity);
}

void Canvas::paintBone(const Mask& shape, Tone tone) {
  rimOver(shape);
  forArea(*this, shape, 0, [&](int x, int y) {
    if (!shape.at(x, y)) return;
    // Lit means the top or right neighbour is outside the shape, and shaded means the bottom or
    // left one is. When both or neither hold, the pixel gets the body tone, as inside a
    // one-pixel-wide vertical stroke.
    const bool lit = !shape.at(x, y - 1) || !shape.at(x + 1, y);
    const bool shaded = !shape.at(x, y + 1) || !shape.at(x - 1, y);
    set(x, y, lit == shaded ? tone.body : (lit ? tone.lit : tone.shaded));
  });
}

void Canvas::paintFlat(const Mask& shape, Colour colour) {
  forArea(*this, shape, 0, [&](int x, int y) {
    if (shape.at(x, y)) set(x, y, colour);
  });
}

void Canvas::paintOnBone(const Mask& shape, Colour colour) {
  forArea(*this, shape, 0, [&](int x, int y) {
    // Black pixels are left untouched, so the colour appears only over earlier drawing.
    if (shape.at(x, y) && at(x, y) != kBlack) set(x, y, colour);
  });
}

void Canvas::paintPixelArt(int left, int top, std::span<const char* const> rows) {
  // The palette from kCavity up, a letter each.
  constexpr std::string_view kLetters = "oDSBH";
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    // Each row ends at its own terminating NUL, so rows may differ in length.
    for (int x = 0; rows[y][x] != '\0'; ++x) {
      // The letter's position is added to kCavity, so 'o' gives kCavity and 'H' gives kHighlight.
      const std::size_t shade = kLetters.find(rows[y][x]);
      if (shade != std::string_view::npos) {
        set(left + x, top + y, static_cast<Colour>(kCavity + shade));
      }
    }
  }
}

}  // namespace artgen
