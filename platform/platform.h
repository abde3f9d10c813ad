// The seam between the portable program and the operating system.
//
// Everything the program needs from the OS goes through these small interfaces. Each port
// (x11, wayland, win32, headless) implements them in its own folder; nothing outside a port
// includes an OS header. Text crossing the seam is UTF-8; pixels are 0x00RRGGBB.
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

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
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

// A picture a port writes into; stride is in pixels.
struct PixelTarget {
  Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// Pixels a window lends to the program: what is drawn there is what Present shows, with no
// copy. The memory stays valid while anyone holds it, also after the window has lent another.
struct SharedPixels {
  std::shared_ptr<Pixel> pixels;
  int width = 0;
  int height = 0;
  int stride = 0;
  bool black = false;  // fresh memory, every pixel black: nothing needs clearing

  explicit operator bool() const { return pixels != nullptr; }
};

// A native window handle as the host passes it on the command line (HWND or X11 Window id).
using NativeHandle = std::uint64_t;

enum class MouseButton { Left = 1, Right = 2, Middle = 4 };

// Keys arrive as Windows virtual-key codes (0x09 Tab, 0x25..0x28 the arrows, 0x70 F1...), the
// shift state as a mask, and typed text apart from keys, as UTF-8.
namespace shift_mask {
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;
}  // namespace shift_mask

// What a native window reports to the forms runtime. Coordinates are the window's pixels.
// `buttons` in MouseMove is the mask of MouseButton values held down.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void KeyDown(int keyCode, int shift) = 0;
  virtual void KeyUp(int /*keyCode*/, int /*shift*/) {}
  // Text typed on the keyboard, after the input method: one or more UTF-8 characters.
  virtual void CharTyped(std::string_view /*utf8*/) {}
  virtual void MouseDown(MouseButton button, int shift, int x, int y) = 0;
  virtual void MouseUp(MouseButton button, int shift, int x, int y) = 0;
  virtual void MouseMove(int buttons, int shift, int x, int y) = 0;
  virtual void Resized(PixelSize size) = 0;
  // The window gained or lost the keyboard.
  virtual void FocusChanged(bool /*hasKeyboard*/) {}
  // Part of the window must be drawn again (window pixels); answered with a Present.
  virtual void Exposed(const PixelRect& /*area*/) {}
  // The user asked to close the window (the close box, Alt+F4). The window stays until the
  // program destroys it, so the form can run its unload first.
  virtual void CloseRequested() {}
  // The window is gone from under us (its host destroyed it, or the session asked us to quit).
  virtual void Destroyed() = 0;
  // The window was moved onto a monitor of another density (Monitor::scale); its outer corner
  // goes to `outerCorner`, and the window waits to be given its size there.
  virtual void ScaleChanged(int /*scale*/, PixelPoint /*outerCorner*/) {}
};

enum class PointerShape { Arrow, Busy, Hand };

enum class WindowRole {
  FullScreenDisplay,  // borderless, covers every monitor, takes the keyboard and pointer
  Embedded,           // drawn inside a foreign window (preview, screen-saver host)
  Dialog,             // an ordinary top-level window with a title bar
};

// For a Dialog, `placement` is the outer top-left corner on the screen (frame included) and
// the size of the client area: the window is fixed at that client size, with a single frame,
// a title, the program's icon and a close box, whatever frame the window manager adds.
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
  // A buffer of this size for the window's picture, or nothing when the window can only copy
  // what it is given. Asking again (a new size) gives a fresh buffer.
  virtual SharedPixels LendBuffer(PixelSize size) = 0;
  // Puts the damaged parts of the window's image on the screen: an image in the buffer the
  // window lent last is shown as it is, any other is copied first.
  virtual void Present(PixelView image, std::span<const PixelRect> damaged) = 0;
  // The pointer's shape while it is over this window.
  virtual void SetPointerShape(PointerShape shape) = 0;
  // Asks the window to take the keyboard (a dialog when it opens).
  virtual void TakeKeyboard() {}
};

// Text. A font is opened once by family, size and style; text is measured and rendered as an
// 8-bit coverage mask (0 clear, 255 full ink) that the forms runtime blends in its colour.
struct FontSpec {
  std::string family;  // UTF-8, as the program names it ("ＭＳ Ｐゴシック")
  double points = 9.0;
  int weight = 400;  // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  int charset = 128;  // 128: Shift_JIS, 0: ANSI, 1: default
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct FontMetrics {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below it
  int height = 0;   // ascent + descent + the font's internal leading: one line of text
};

// A run of text drawn in coverage. The pen starts at x = -originX in the mask and the
// baseline is row `baseline`; `advance` is where the next text would start.
struct TextMask {
  int width = 0;
  int height = 0;
  int originX = 0;
  int baseline = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;  // width * height, rows top to bottom
};

class NativeFont {
 public:
  virtual ~NativeFont() = default;
  virtual FontMetrics Metrics() const = 0;
  // Advance width of one line of UTF-8 text, in pixels.
  virtual int MeasureText(std::string_view utf8) const = 0;
  // One line of UTF-8 text, underlined when the font was opened so.
  virtual TextMask RenderText(std::string_view utf8) const = 0;
};

// What lies under a point of the screen.
struct WindowAtPoint {
  enum class Kind { Nothing, Ours, Foreign };
  Kind kind = Kind::Nothing;
  NativeHandle window = 0;  // for Ours, the handle of our top-level NativeWindow
  // For Ours, the point in that window's client-area pixels: outside the client area when the
  // point lies on the window's frame or title bar.
  PixelPoint inWindow;
};

// A monitor: its area on the screen, and how many device pixels stand there for one pixel of a
// form's design (1 at 96 dots per inch, 2 at 192).
struct Monitor {
  PixelRect area;
  int scale = 1;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The choosers are modal over their owner and return nothing when cancelled or failed.
struct ColourChooserRequest {
  NativeHandle owner = 0;
  std::vector<Pixel> presets;  // the 16 colours offered; nothing is preselected
};

struct OpenFileRequest {
  NativeHandle owner = 0;
  std::string title;
  std::string filterDescription;  // "BGMﾌｧｲﾙ (MP3 WAV)"
  std::string filterPatterns;     // "*.MP3;*.WAV", matched without regard to case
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

// How a program asks for the settings dialog's claim: a dialog takes it, any other start only
// looks whether someone holds it.
enum class DialogClaim { Look, Take };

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
  // The monitor the system calls primary (the whole screen where it knows none).
  virtual Monitor PrimaryMonitor() = 0;
  virtual int TwipsPerPixelX() = 0;
  virtual int TwipsPerPixelY() = 0;
  // `area` of the desktop as it is now, before any of our windows shows; what lies off the
  // screen is black. Written straight into `into` when it has the area's size (a window's
  // buffer: shown as it is, with no second picture made), otherwise into memory of the port's
  // choosing. Returns where the copy is; nothing for an empty area or when no memory can be had.
  virtual SharedPixels CopyDesktop(PixelRect area, const SharedPixels& into) = 0;
  // The desktop for a display of `size` inside the foreign window `host` (0: the root), as it
  // was before the screen-saver host covered the screen: from the first of the port's sources
  // that has it (desktop_sources.h), black when none has. Memory as for CopyDesktop. A port
  // without such hosts reads the screen.
  virtual SharedPixels CopyHostedDesktop(NativeHandle /*host*/, PixelSize size,
                                         const SharedPixels& into) {
    return CopyDesktop({0, 0, size.width, size.height}, into);
  }
  // A copy of the pixels in fresh memory of the port's choosing: the cheapest to fill at once
  // and to read again and again (large pages where the system has them). Nothing when no memory
  // can be had.
  virtual SharedPixels CopyOfPixels(const SharedPixels& pixels) = 0;

  // Windows.
  virtual std::unique_ptr<NativeWindow> CreateNativeWindow(const WindowSpec& spec,
                                                           WindowEvents& events) = 0;
  // Whether a top-level window with exactly this title exists (ours or anyone's).
  virtual bool TopLevelWindowExists(std::string_view title) = 0;
  // The session's one settings dialog, claimed before its window exists, so that of two
  // programs starting together only one opens it. False when another program holds the claim;
  // otherwise true, and with Take the claim is ours until the program ends. Taking is atomic.
  virtual bool ClaimSettingsDialog(DialogClaim how) = 0;
  // Outer rectangle of any window in screen pixels; nullopt when there is no such window.
  virtual std::optional<PixelRect> WindowRect(NativeHandle window) = 0;

  // Pointer: its position on the screen, and the topmost window under a screen point.
  virtual std::optional<PixelPoint> PointerPosition() = 0;
  virtual WindowAtPoint WindowAt(PixelPoint screenPoint) = 0;

  // Text.
  virtual std::unique_ptr<NativeFont> OpenFont(const FontSpec& spec) = 0;

  // The system's colour of an index (0..30 as the system numbers them; 5 is the window
  // background). nullopt for an index the system does not know.
  virtual std::optional<Pixel> SystemColour(int index) = 0;

  // Modal choosers.
  virtual std::optional<Pixel> ChooseColour(const ColourChooserRequest& request) = 0;
  virtual std::optional<std::string> ChooseOpenFile(const OpenFileRequest& request) = 0;

  // Asks the system to open an address in its browser. A failure is silent.
  virtual void OpenAddress(std::string_view address) = 0;

  // The title-bar zoom: an outline moving from one screen rectangle to another. Returns when it
  // has finished.
  virtual void AnimateZoom(PixelRect from, PixelRect to) = 0;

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

  // Runs until the client has ended, sleeping until the next deadline or input. A handler may
  // call it again for a modal form: the inner loop returns when its own client has ended.
  virtual void RunEventLoop(LoopClient& client) = 0;
  // Why the display went away under the run (its compositor ended), or nothing. The run has
  // then ended as after a destroyed window, and the program ends with a failure and this line.
  virtual std::optional<std::string> DisplayLost() { return std::nullopt; }
};

}  // namespace kel::platform
