/*
 * Fills a rectangle with a vertical gradient one solid row at a time, each channel of a row worked
 * out by Channel from vertex 0's value at the top to vertex 1's at the bottom.
 */
#include "forms/gradient.h"

#include <algorithm>

namespace kel::forms {

namespace {

std::uint32_t Channel(std::uint16_t from, std::uint16_t to, int row, int rows) {
  if (rows <= 1) return from >> 8;
  // Dividing by rows - 1 makes the last row land exactly on vertex 1: from 0x0000 to 0xFF00 over 3
  // rows gives 0x00, 0x7F (0x7F80 >> 8), then 0xFF.
  const std::int64_t value = from + (std::int64_t{to} - from) * row / (rows - 1);
  return static_cast<std::uint32_t>(value) >> 8;
}

}  // namespace

bool GradientFillVertical(Surface& target, const TriVertex& vertex0, const TriVertex& vertex1) {
  const int left = std::min(vertex0.x, vertex1.x);
  const int right = std::max(vertex0.x, vertex1.x);
  const int top = std::min(vertex0.y, vertex1.y);
  const int bottom = std::max(vertex0.y, vertex1.y);
  if (right <= left || bottom <= top) return false;
  // Vertex 0's colour is at the top whichever corner it names.
  const int rows = bottom - top;
  for (int row = 0; row < rows; ++row) {
    const Pixel colour = (Channel(vertex0.Red, vertex1.Red, row, rows) << 16) |
                         (Channel(vertex0.Green, vertex1.Green, row, rows) << 8) |
                         Channel(vertex0.Blue, vertex1.Blue, row, rows);
    target.Fill({left, top + row, right - left, 1}, colour);
  }
  return true;
}

}  // namespace kel::forms
