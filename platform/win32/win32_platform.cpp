#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <limits>

#include "platform/folders.h"
#include "platform/shared_pixels.h"
#include "platform/win32/dib_section.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_port.h"
#include "platform/win32/win32_window.h"

namespace kel::platform::win32 {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kDesignDpi = 96;

// Releases the screen's device context as soon as the copy is done.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_ != nullptr) ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

DWORD WaitMs(std::optional<std::int64_t> deadline, std::int64_t now) {
  if (!deadline) return INFINITE;
  const std::int64_t wait = std::max<std::int64_t>(*deadline - now, 0);
  return static_cast<DWORD>(std::min<std::int64_t>(wait, std::numeric_limits<DWORD>::max() - 1));
}

}  // namespace

Win32Platform::Win32Platform() {
  QueryPerformanceFrequency(&frequency_);
}

POINT Win32Platform::VirtualOrigin() const {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
}

PixelSize Win32Platform::ScreenSize() {
  return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

int Win32Platform::TwipsPerPixel(int /*axis*/) {
  // A pixel of a form's design at 96 dots per inch. A denser screen does not shrink the twip:
  // forms grow there by whole pixels (Monitor::scale), so the design's measures stay exact.
  return kTwipsPerInch / kDesignDpi;
}

int Win32Platform::TwipsPerPixelX() {
  return TwipsPerPixel(LOGPIXELSX);
}
int Win32Platform::TwipsPerPixelY() {
  return TwipsPerPixel(LOGPIXELSY);
}

SharedPixels Win32Platform::CopyDesktop(PixelRect area, const SharedPixels& into) {
  if (area.width <= 0 || area.height <= 0) return {};
  SharedPixels target = PixelsOfSize(into, {area.width, area.height});
  if (!target) return {};
  const int width = target.width;
  const int height = target.height;
  const auto rowOf = [&](int y) {
    return target.pixels.get() + static_cast<std::ptrdiff_t>(y) * target.stride;
  };
  ScreenDc screen;
  // Read in strips through one small bitmap, each straight into its rows of the target; the
  // system gives black for whatever lies off the screen.
  constexpr int kStripBytes = 1 << 20;
  const int stripRows = std::clamp(kStripBytes / (width * 4), 1, height);
  DibSection strip(screen.Get(), {width, stripRows});
  if (screen.Get() == nullptr || !strip.Valid()) {
    for (int y = 0; y < height; ++y) std::fill_n(rowOf(y), width, Pixel{0});
    return target;
  }
  const POINT origin = VirtualOrigin();
  for (int row = 0; row < height; row += stripRows) {
    const int rows = std::min(stripRows, height - row);
    BitBlt(strip.Dc(), 0, 0, width, rows, screen.Get(), origin.x + area.x, origin.y + area.y + row,
           SRCCOPY);
    GdiFlush();
    for (int y = 0; y < rows; ++y) {
      const Pixel* from = strip.Pixels() + static_cast<std::ptrdiff_t>(y) * width;
      std::transform(from, from + width, rowOf(row + y),
                     [](Pixel pixel) { return pixel & 0x00FFFFFFu; });
    }
  }
  return target;
}

SharedPixels Win32Platform::CopyOfPixels(const SharedPixels& pixels) {
  return CopiedPixels(pixels);
}

std::unique_ptr<NativeWindow> Win32Platform::CreateNativeWindow(const WindowSpec& spec,
                                                                WindowEvents& events) {
  return std::make_unique<Win32Window>(spec, events, VirtualOrigin());
}

bool Win32Platform::TopLevelWindowExists(std::string_view title) {
  return FindWindowW(nullptr, Widen(title).c_str()) != nullptr;
}

std::optional<PixelRect> Win32Platform::WindowRect(NativeHandle window) {
  const HWND handle = ToHwnd(window);
  RECT outer{};
  if (handle == nullptr || !IsWindow(handle) || !GetWindowRect(handle, &outer)) {
    return std::nullopt;
  }
  const POINT origin = VirtualOrigin();
  return PixelRect{outer.left - origin.x, outer.top - origin.y, outer.right - outer.left,
                   outer.bottom - outer.top};
}

int Win32Platform::ShowCursor(bool show) {
  return ::ShowCursor(show ? TRUE : FALSE);
}

void Win32Platform::ReArmScreenSaver() {
  // Marks it active without touching the user's profile or telling other programs.
  SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0);
}

std::int64_t Win32Platform::NowMs() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  if (frequency_.QuadPart <= 0) return static_cast<std::int64_t>(GetTickCount64());
  const std::int64_t ticks = counter.QuadPart;
  const std::int64_t perSecond = frequency_.QuadPart;
  return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
}

double Win32Platform::SecondsSinceMidnight() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
}

std::filesystem::path Win32Platform::ProgramFolder() {
  return DefaultProgramFolder();
}
std::filesystem::path Win32Platform::UserSettingsFolder() {
  return DefaultUserSettingsFolder();
}

void Win32Platform::RunEventLoop(LoopClient& client) {
  while (!client.Ended()) {
    const std::int64_t now = NowMs();
    const std::optional<std::int64_t> deadline = client.NextDeadline();
    if (deadline && *deadline <= now) {
      client.RunDueTimers(now);
    } else {
      MsgWaitForMultipleObjectsEx(0, nullptr, WaitMs(deadline, now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
    }
    // Input goes before the next timer, so a key ends the run however busy the march is.
    MSG message;
    while (!client.Ended() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

std::unique_ptr<Platform> OpenWin32Platform(std::string& /*whyNot*/) {
  // The manifest makes the program aware of each monitor's density: it sees real pixels, so the
  // desktop copy matches the screen one to one.
  return std::make_unique<Win32Platform>();
}

}  // namespace kel::platform::win32
