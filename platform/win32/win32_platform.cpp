#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <limits>

#include "platform/folders.h"
#include "platform/native.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_window.h"

namespace kel::platform::win32 {
namespace {

constexpr int kTwipsPerInch = 1440;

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

int Win32Platform::TwipsPerPixel(int axis) {
  ScreenDc screen;
  const int dpi = screen.Get() != nullptr ? GetDeviceCaps(screen.Get(), axis) : 0;
  return dpi > 0 ? kTwipsPerInch / dpi : 15;
}

int Win32Platform::TwipsPerPixelX() {
  return TwipsPerPixel(LOGPIXELSX);
}
int Win32Platform::TwipsPerPixelY() {
  return TwipsPerPixel(LOGPIXELSY);
}

PixelBuffer Win32Platform::CopyDesktop(PixelRect area) {
  PixelBuffer copy;
  if (area.Empty()) return copy;
  copy.width = area.width;
  copy.height = area.height;
  copy.pixels.assign(static_cast<std::size_t>(area.width) * area.height, 0);

  ScreenDc screen;
  if (screen.Get() == nullptr) return copy;
  HDC memory = CreateCompatibleDC(screen.Get());
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = area.width;
  info.bmiHeader.biHeight = -area.height;  // top-down, like our pixel rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (memory != nullptr && bitmap != nullptr) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const POINT origin = VirtualOrigin();
    BitBlt(memory, 0, 0, area.width, area.height, screen.Get(), origin.x + area.x,
           origin.y + area.y, SRCCOPY);
    GdiFlush();
    const auto* source = static_cast<const Pixel*>(bits);
    std::transform(source, source + copy.pixels.size(), copy.pixels.begin(),
                   [](Pixel pixel) { return pixel & 0x00FFFFFFu; });
    SelectObject(memory, previous);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  return copy;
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

}  // namespace kel::platform::win32

namespace kel::platform {

std::unique_ptr<Platform> CreateNativePlatform() {
  // Real pixels, not the scaled ones: the desktop copy must match the screen one to one.
  SetProcessDPIAware();
  return std::make_unique<win32::Win32Platform>();
}

}  // namespace kel::platform
