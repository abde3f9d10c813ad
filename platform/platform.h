// The seam between the portable program and the operating system.
//
// Everything the program needs from the OS goes through these small interfaces. Each port
// (x11, win32, headless) implements them in its own folder; nothing outside a port includes
// an OS header. Text crossing the seam is UTF-8; pixels are 0x00RRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel::platform {

using Pixel = std::uint32_t;  // 0x00RRGGBB

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// An owned picture, rows top to bottom, no padding.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
};

// A borrowed picture; stride is in pixels.
struct PixelView {
  const Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// A native window handle as the host passes it on the command line (HWND or X11 Window id).
using NativeHandle = std::uint64_t;

// Key codes the runtime cares about; any other key arrives with its native code.
enum class MouseButton { Left = 1, Right = 2, Middle = 4 };

// What a native window reports to the forms runtime. Coordinates are the window's pixels.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void KeyDown(int keyCode, int shift) = 0;
  virtual void MouseDown(MouseButton button, int x, int y) = 0;
  virtual void MouseUp(MouseButton button, int x, int y) = 0;
  virtual void MouseMove(int x, int y) = 0;
  virtual void Resized(PixelSize size) = 0;
  // The window is gone from under us (its host destroyed it, or the session asked us to quit).
  virtual void Destroyed() = 0;
};

enum class WindowRole {
  FullScreenDisplay,  // borderless, covers every monitor, takes the keyboard and pointer
  Embedded,           // drawn inside a foreign window (preview, screen-saver host)
  Dialog,             // an ordinary top-level window with a title bar
};

struct WindowSpec {
  WindowRole role = WindowRole::Dialog;
  std::string title;
  PixelRect placement;
  NativeHandle parent = 0;  // the foreign window an Embedded window lives in
  bool takesInput = true;   // an Embedded march inside a screen-saver host ignores input
};

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual NativeHandle Handle() const = 0;
  virtual void Move(PixelRect placement) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Raised above every other window (HWND_TOPMOST; an override-redirect raise on X11).
  virtual void MakeTopmost() = 0;
  // Turns the window into a child of a foreign window (WS_CHILD + SetParent).
  virtual bool BecomeChildOf(NativeHandle host) = 0;
  // Puts the damaged parts of the window's image on the screen.
  virtual void Present(PixelView image, std::span<const PixelRect> damaged) = 0;
};

// Result of one multimedia command string.
struct MciReply {
  std::uint32_t code = 0;  // 0 is success
  std::string answer;      // at most the capacity asked for, less one for the terminator
};

// The multimedia command interface, the looping sound player and the wave device count.
class Multimedia {
 public:
  virtual ~Multimedia() = default;
  virtual MciReply SendCommand(std::string_view command, std::size_t answerCapacity) = 0;
  // Text of an error code, as the command layer reports it.
  virtual std::string ErrorText(std::uint32_t code) = 0;
  // Plays a sound file asynchronously and looping, as the system's sound player does.
  virtual bool PlayLoopingSound(std::string_view path) = 0;
  virtual void StopSound() = 0;
  virtual int WaveOutputDeviceCount() = 0;
};

// The event loop's view of the runtime: when the next timer is due and what to run then.
class LoopClient {
 public:
  virtual ~LoopClient() = default;
  // Milliseconds on the platform's clock of the next due timer; nullopt when none runs.
  virtual std::optional<std::int64_t> NextDeadline() const = 0;
  virtual void RunDueTimers(std::int64_t now) = 0;
  virtual bool Ended() const = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Screen.
  virtual PixelSize ScreenSize() = 0;  // the whole virtual screen, every monitor
  virtual int TwipsPerPixelX() = 0;
  virtual int TwipsPerPixelY() = 0;
  // The desktop as it is now, before any of our windows shows.
  virtual PixelBuffer CopyDesktop(PixelRect area) = 0;

  // Windows.
  virtual std::unique_ptr<NativeWindow> CreateNativeWindow(const WindowSpec& spec,
                                                           WindowEvents& events) = 0;
  // Whether a top-level window with exactly this title exists (ours or anyone's).
  virtual bool TopLevelWindowExists(std::string_view title) = 0;
  // Outer rectangle of any window in screen pixels; nullopt when there is no such window.
  virtual std::optional<PixelRect> WindowRect(NativeHandle window) = 0;

  // Pointer display count: true raises it, false lowers it; the pointer shows at 0 or more.
  virtual int ShowCursor(bool show) = 0;

  // Marks the system's screen saver as active again after a run.
  virtual void ReArmScreenSaver() = 0;

  // Time: a monotonic millisecond clock and the time of day in seconds since midnight.
  virtual std::int64_t NowMs() = 0;
  virtual double SecondsSinceMidnight() = 0;

  // Folders: the one holding the program file, and the per-user settings folder.
  virtual std::filesystem::path ProgramFolder() = 0;
  virtual std::filesystem::path UserSettingsFolder() = 0;

  virtual Multimedia& Media() = 0;

  // Runs until the client has ended, sleeping until the next deadline or input.
  virtual void RunEventLoop(LoopClient& client) = 0;
};

}  // namespace kel::platform
