/*
 * Draws the classic 3D pieces by filling rectangles in system colours looked up through the
 * runtime, with every fill cut to the caller's clip. Frame lays a one-pixel outline with one
 * colour on the top and left and another on the bottom and right. Button faces and sunken borders
 * stack two such frames, the second inset by one pixel. The arrow is built from centred runs of
 * pixels, and the track is a checkerboard written either through Fill or straight into the
 * surface's rows.
 */
#include "forms/classic_look.h"

#include <algorithm>

#include "forms/runtime.h"
#include "forms/system_colours.h"

namespace kel::forms {

using namespace system_colour;

namespace {

// The top and left lines are filled first, so the bottom-left and top-right corner pixels end up
// in bottomRight; area {10,10,4,3} gives right 13 and bottom 12.
void Frame(Surface& target, const PixelRect& area, Pixel topLeft, Pixel bottomRight,
           const PixelRect& clip) {
  if (area.Empty()) return;
  const int right = area.x + area.width - 1, bottom = area.y + area.height - 1;
  target.Fill(Intersect({area.x, area.y, area.width, 1}, clip), topLeft);
  target.Fill(Intersect({area.x, area.y, 1, area.height}, clip), topLeft);
  target.Fill(Intersect({area.x, bottom, area.width, 1}, clip), bottomRight);
  target.Fill(Intersect({right, area.y, 1, area.height}, clip), bottomRight);
}

// Shrinks every side by `by`: a 10x6 area inset by 1 becomes 8x4, one pixel in.
PixelRect Inset(const PixelRect& area, int by) {
  return {area.x + by, area.y + by, area.width - 2 * by, area.height - 2 * by};
}

}  // namespace

void DrawButtonFace(Runtime& app, Surface& target, const PixelRect& area, bool pressed,
                    const PixelRect& clip) {
  target.Fill(Intersect(area, clip), app.ColourOf(kButtonFace));
  if (pressed) {
    Frame(target, area, app.ColourOf(kButtonShadow), app.ColourOf(kButtonShadow), clip);
    return;
  }
  // Raised: an outer light and dark-shadow frame, then an inner highlight and shadow frame one
  // pixel in.
  Frame(target, area, app.ColourOf(kLight3D), app.ColourOf(kDarkShadow3D), clip);
  Frame(target, Inset(area, 1), app.ColourOf(kHighlight3D), app.ColourOf(kButtonShadow), clip);
}

void DrawSunkenBorder(Runtime& app, Surface& target, const PixelRect& area, const PixelRect& clip) {
  Frame(target, area, app.ColourOf(kButtonShadow), app.ColourOf(kHighlight3D), clip);
  Frame(target, Inset(area, 1), app.ColourOf(kDarkShadow3D), app.ColourOf(kLight3D), clip);
}

void DrawArrow(Runtime& app, Surface& target, const PixelRect& area, ArrowDirection direction,
               bool enabled, bool pressed, const PixelRect& clip) {
  // A quarter of the shorter side, at least 1: a 16x20 area gives 4 rows, and the widest row spans
  // 2*3+1 = 7 pixels.
  const int rows = std::max(1, std::min(area.width, area.height) / 4);
  const int shift = pressed ? 1 : 0;
  const int centreX = area.x + (area.width - 1) / 2 + shift;
  const int top = area.y + (area.height - rows) / 2 + shift;
  const auto draw = [&](int dx, int dy, Pixel ink) {
    for (int row = 0; row < rows; ++row) {
      // Up: the point on top; down: the point at the bottom.
      const int half = direction == ArrowDirection::Up ? row : rows - 1 - row;
      target.Fill(Intersect({centreX - half + dx, top + row + dy, 2 * half + 1, 1}, clip), ink);
    }
  };
  if (enabled) {
    draw(0, 0, app.ColourOf(kButtonText));
  } else {
    // Disabled: a highlight copy shifted one pixel down and right is drawn first, then the grey
    // arrow over it.
    draw(1, 1, app.ColourOf(kHighlight3D));
    draw(0, 0, app.ColourOf(kGreyText));
  }
}

void DrawScrollTrack(Runtime& app, Surface& target, const PixelRect& area, const PixelRect& clip) {
  // Also cut to the surface bounds, because the unscaled path writes Row(y)[x] directly.
  const PixelRect shown = Intersect(Intersect(area, clip), {0, 0, target.Width(), target.Height()});
  if (shown.Empty()) return;
  const Pixel light = app.ColourOf(kHighlight3D);
  const Pixel face = app.ColourOf(kScrollBar);
  if (target.Scale() != 1) {
    // The same checks, each grown by whole pixels.
    for (int y = shown.y; y < shown.y + shown.height; ++y) {
      for (int x = shown.x; x < shown.x + shown.width; ++x)
        target.Fill({x, y, 1, 1}, (x + y) % 2 ? light : face);
    }
    return;
  }
  for (int y = shown.y; y < shown.y + shown.height; ++y) {
    Pixel* row = target.Row(y);
    for (int x = shown.x; x < shown.x + shown.width; ++x) row[x] = (x + y) % 2 ? light : face;
  }
  // The rows were written without Fill, so the written area is passed to Touch.
  target.Touch(shown);
}

}  // namespace kel::forms
