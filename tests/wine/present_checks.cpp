/*
 * Opens one full-screen-role window of the Win32 platform, runs it through a fixed sequence of
 * presents, and compares the screen under its client area with the pixels that should be there.
 * CheckPresents takes the window's lent buffer, draws seeded patterns into it or into a separate
 * buffer, and presents whole or partial rectangles. After each present, ScreenDifference polls a
 * screen copy until it matches or time runs out. Each step reports through Checks, and the window
 * size and lent buffer carry over from step to step, so the order of the steps matters.
 */
#include "tests/wine/present_checks.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/win32/dib_section.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_platform.h"
#include "tests/wine/checks.h"

namespace kel::tests {
namespace {

using platform::Pixel;
using platform::PixelRect;
using platform::PixelSize;
using platform::SharedPixels;

// Ignores every event it overrides, because these checks only read the screen.
class QuietEvents final : public platform::WindowEvents {
 public:
  void KeyDown(int, int) override {}
  void MouseDown(platform::MouseButton, int, int, int) override {}
  void MouseUp(platform::MouseButton, int, int, int) override {}
  void MouseMove(int, int, int, int) override {}
  void Resized(PixelSize) override {}
  void Destroyed() override {}
};

// A picture no two neighbouring pixels share, different for each `seed`.
Pixel PatternAt(int x, int y, int seed) {
  // Red comes from x*7+seed*40, green from y*5+x and blue from seed*60+y, each masked to 0..255,
  // with the top byte left 0; for example x=1, y=0, seed=1 gives 0x2F013C.
  return static_cast<Pixel>(((x * 7 + seed * 40) & 0xFF) << 16 | ((y * 5 + x) & 0xFF) << 8 |
                            ((seed * 60 + y) & 0xFF));
}

void Draw(const SharedPixels& buffer, const PixelRect& area, int seed) {
  // Writes only inside `area`, stepping rows by `stride`, so `area` must lie within the buffer.
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      buffer.pixels.get()[y * buffer.stride + x] = PatternAt(x, y, seed);
    }
  }
}

platform::PixelView ViewOf(const SharedPixels& buffer) {
  return {buffer.pixels.get(), buffer.width, buffer.height, buffer.stride};
}

// Copies the first `width` pixels of each row and drops any padding past them, so buffers with
// different strides compare equal when their visible pixels do.
std::vector<Pixel> Rows(const Pixel* pixels, int width, int height, int stride) {
  std::vector<Pixel> rows;
  for (int y = 0; y < height; ++y) {
    rows.insert(rows.end(), pixels + y * stride, pixels + y * stride + width);
  }
  return rows;
}

std::vector<Pixel> Rows(const SharedPixels& buffer) {
  return Rows(buffer.pixels.get(), buffer.width, buffer.height, buffer.stride);
}

// The window's client area as it is on the screen.
std::vector<Pixel> OnScreen(HWND window, PixelSize size) {
  POINT corner{0, 0};
  // The copy comes from the screen DC at the client area's screen corner, so any window covering
  // that area is read as well.
  ClientToScreen(window, &corner);
  HDC screen = GetDC(nullptr);
  platform::win32::DibSection copy(screen, size);
  if (copy.Valid()) {
    BitBlt(copy.Dc(), 0, 0, size.width, size.height, screen, corner.x, corner.y, SRCCOPY);
    // Flushes the batched BitBlt so the DIB's memory holds the copy before Pixels is read.
    GdiFlush();
  }
  ReleaseDC(nullptr, screen);
  if (!copy.Valid()) return {};
  std::vector<Pixel> rows = Rows(copy.Pixels(), size.width, size.height, size.width);
  // Clears the top byte so the result compares equal with PatternAt's pixels, whose top byte is 0.
  for (Pixel& pixel : rows) pixel &= 0x00FFFFFFu;
  return rows;
}

// How many pixels of the screen differ from `wanted`, once the system has had up to two
// seconds to put them there, and where the first of them is.
std::string ScreenDifference(HWND window, PixelSize size, const std::vector<Pixel>& wanted) {
  std::vector<Pixel> shown;
  // 40 attempts with 50 ms between them make the two seconds; Pump lets the window handle its
  // pending paint messages before each read.
  for (int attempt = 0; attempt < 40; ++attempt) {
    Pump();
    shown = OnScreen(window, size);
    if (shown == wanted) return "";
    Sleep(50);
  }
  // A failed screen copy comes back empty, so its size differs from `wanted`.
  if (shown.size() != wanted.size()) return "the screen could not be read";
  const auto first = std::mismatch(shown.begin(), shown.end(), wanted.begin()).first;
  const auto at = first - shown.begin();
  // Adding up not_equal_to over the pairs counts the positions that differ; with a width of 240,
  // an index of 245 is reported as 5,1.
  const auto count = std::inner_product(shown.begin(), shown.end(), wanted.begin(), 0L,
                                        std::plus<>(), std::not_equal_to<>());
  return std::to_string(count) + " pixels differ, the first at " + std::to_string(at % size.width) +
         "," + std::to_string(at / size.width);
}

}  // namespace

// Returns the number of failed expectations, and returns early when no buffer is lent.
int CheckPresents() {
  Checks checks;
  platform::win32::Win32Platform os;
  QuietEvents events;
  platform::WindowSpec spec;
  spec.role = platform::WindowRole::FullScreenDisplay;
  spec.title = "Kelvadrin Present Checks";
  spec.placement = {60, 60, 240, 180};
  spec.takesInput = false;
  std::unique_ptr<platform::NativeWindow> window = os.CreateNativeWindow(spec, events);
  const HWND hwnd = platform::win32::ToHwnd(window->Handle());
  window->Show();
  // Keeps the window above ordinary windows, whose pixels would otherwise be read as its own.
  window->MakeTopmost();
  Pump();

  PixelSize size{240, 180};
  SharedPixels lent = window->LendBuffer(size);
  checks.Expect(lent && lent.width == 240 && lent.height == 180 && lent.stride == 240,
                "the window lends a buffer of the size asked, rows without padding");
  if (!lent) return checks.Failures();
  const std::vector<Pixel> picture = Rows(lent);
  checks.Expect(lent.black && std::all_of(picture.begin(), picture.end(),
                                          [](Pixel pixel) { return pixel == 0; }),
                "a fresh buffer is black, and says so");

  const PixelRect whole{0, 0, size.width, size.height};
  Draw(lent, whole, 1);
  window->Present(ViewOf(lent), {&whole, 1});
  std::string difference = ScreenDifference(hwnd, size, Rows(lent));
  checks.Expect(difference.empty(), "a present of the lent buffer shows all of it", difference);

  // Only what changed is presented, as the march does.
  const PixelRect changed[] = {{10, 20, 30, 40}, {150, 100, 60, 50}};
  for (const PixelRect& area : changed) Draw(lent, area, 2);
  window->Present(ViewOf(lent), changed);
  difference = ScreenDifference(hwnd, size, Rows(lent));
  checks.Expect(difference.empty(), "presenting the changed parts of the buffer shows them",
                difference);

  // A picture from elsewhere is copied, never into the buffer lent out.
  const SharedPixels other{
      std::shared_ptr<Pixel>(new Pixel[240 * 180], std::default_delete<Pixel[]>()), 240, 180, 240};
  Draw(other, whole, 3);
  // Lets the next check prove that presenting `other` left the lent buffer's pixels untouched.
  const std::vector<Pixel> lentBefore = Rows(lent);
  window->Present(ViewOf(other), {&whole, 1});
  difference = ScreenDifference(hwnd, size, Rows(other));
  checks.Expect(difference.empty() && Rows(lent) == lentBefore,
                "a picture from elsewhere shows, and the lent buffer keeps its pixels", difference);

  // Back to the lent buffer: it is shown as it is, so a repaint shows what was drawn since.
  window->Present(ViewOf(lent), {&whole, 1});
  // Drawn after the present, with no new present, so only a repaint that reads the lent buffer can
  // put these pixels on the screen.
  Draw(lent, {100, 10, 40, 40}, 4);
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  difference = ScreenDifference(hwnd, size, Rows(lent));
  checks.Expect(difference.empty(), "a repaint draws from the lent buffer again", difference);

  // A bigger window lends a new buffer; the old one stays the holder's to write.
  window->Move({60, 60, 320, 240});
  Pump();
  size = {320, 240};
  SharedPixels bigger = window->LendBuffer(size);
  // Writes to the old buffer after the resize, which the holder may still do.
  Draw(lent, {0, 0, lent.width, lent.height}, 5);
  checks.Expect(bigger && bigger.width == 320 && bigger.height == 240 && bigger.black &&
                    bigger.pixels != lent.pixels,
                "after a resize a new buffer of the new size is lent");
  if (!bigger) return checks.Failures();
  // Drops the test's hold on the old buffer before the new one is presented.
  lent = {};
  Draw(bigger, {0, 0, size.width, size.height}, 6);
  const PixelRect wholeBigger{0, 0, size.width, size.height};
  window->Present(ViewOf(bigger), {&wholeBigger, 1});
  difference = ScreenDifference(hwnd, size, Rows(bigger));
  checks.Expect(difference.empty(), "the new buffer shows over the whole resized window",
                difference);
  return checks.Failures();
}

}  // namespace kel::tests
