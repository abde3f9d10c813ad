/*
 * Draws the title-bar zoom as four override-redirect grey windows, one per edge. ZoomFrames gives
 * twelve rectangles, and each frame moves and resizes the edges, syncs, then sleeps until its
 * share of the 200 ms has passed. The edge windows are destroyed at the end, and the whole call
 * runs under an ErrorTrap.
 */
#include "platform/x11/zoom_outline.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "platform/x11/error_trap.h"
#include "platform/zoom_frames.h"

namespace kel::platform::x11 {

namespace {

constexpr int kFrameCount = 12;
constexpr std::chrono::milliseconds kDuration{200};
constexpr int kThickness = 2;
constexpr unsigned long kOutlineColour = 0x808080;  // seen on dark and light desktops alike

// Top, bottom, left, right: the four edges of one outline.
std::array<PixelRect, 4> EdgesOf(const PixelRect& frame) {
  // A frame of no size still gets edges one pixel long.
  const int width = std::max(frame.width, 1);
  const int height = std::max(frame.height, 1);
  // Thickness never exceeds the frame, so a 1x5 frame gets 1-pixel edges and the bottom and right
  // edges stay inside it.
  const int thickness = std::min({kThickness, width, height});
  return {{{frame.x, frame.y, width, thickness},
           {frame.x, frame.y + height - thickness, width, thickness},
           {frame.x, frame.y, thickness, height},
           {frame.x + width - thickness, frame.y, thickness, height}}};
}

// X window sizes are unsigned and must be at least 1.
unsigned Dimension(int value) {
  return static_cast<unsigned>(std::max(value, 1));
}

}  // namespace

void AnimateZoomOutline(const Connection& connection, PixelRect from, PixelRect to) {
  Display* display = connection.display();
  ErrorTrap trap(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.save_under = True;
  attributes.background_pixel = kOutlineColour;
  std::array<Window, 4> edges{};
  for (Window& edge : edges) {
    edge =
        XCreateWindow(display, connection.root(), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWSaveUnder | CWBackPixel, &attributes);
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const std::vector<PixelRect> frames = ZoomFrames(from, to, kFrameCount);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::array<PixelRect, 4> rects = EdgesOf(frames[i]);
    for (std::size_t e = 0; e < edges.size(); ++e) {
      XMoveResizeWindow(display, edges[e], rects[e].x, rects[e].y, Dimension(rects[e].width),
                        Dimension(rects[e].height));
      // Mapping only after the first move keeps the 1x1 placeholders at 0,0 from showing.
      if (i == 0) XMapRaised(display, edges[e]);
    }
    // Syncing sends each frame before the sleep, so frames appear at their times instead of in a
    // bunch.
    XSync(display, False);
    // Deadlines count from the start, so delays do not add up; frame 3 (i = 3) ends at 200 * 4 /
    // 12 = 66 ms.
    std::this_thread::sleep_until(start + kDuration * static_cast<int>(i + 1) / kFrameCount);
  }
  for (const Window edge : edges) XDestroyWindow(display, edge);
  // Makes sure the destroys reach the server before the call returns.
  XSync(display, False);
}

}  // namespace kel::platform::x11
