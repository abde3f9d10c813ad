// A seat's keyboard, pointer and touch screen. What they report on our surfaces goes to the input
// sink, in the surface's own (logical) coordinates; what the user does on the seat that none of
// our surfaces hears of, the compositor's idle signal tells, and the sink hears of that too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/idle_watch.h"

struct wl_array;
struct wl_callback;
struct wl_display;
struct wl_keyboard;
struct wl_keyboard_listener;
struct wl_pointer_listener;
struct wl_seat_listener;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct wl_touch;
struct wl_touch_listener;

namespace kel::platform::wayland {

class Seat;

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove };
  Kind kind = Kind::KeyDown;
  wl_surface* surface = nullptr;
  int keyCode = 0;  // a Windows virtual-key code
  int shift = 0;
  MouseButton button = MouseButton::Left;
  int buttons = 0;  // held down, as a mask of MouseButton values
  double x = 0;
  double y = 0;
};

class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void Input(const InputEvent& event) = 0;
  // The user did something on the seat that none of our surfaces was told of.
  virtual void UnseenInput(const Seat& seat) = 0;
  // Whether the pointer is to be hidden over our surfaces.
  virtual bool PointerHidden() const = 0;
};

class Seat final : private IdleListener {
 public:
  // `atStart`: the seat is there when the program connects, so keys may be down on its keyboard
  // from before the run.
  Seat(wl_seat* seat, std::uint32_t globalName, InputSink& sink, wl_display* display, bool atStart);
  ~Seat() override;
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  std::uint32_t globalName() const { return globalName_; }
  // Hides the pointer over our surface now, if it is over one and the sink says so.
  void ApplyPointerVisibility();
  // Listens to the compositor's idle signal for this seat (again, when a better one came).
  void WatchIdle(IdleNotifier& notifier);

  bool HasPointer() const { return pointer_ != nullptr; }

 private:
  static const wl_seat_listener kSeatListener;
  static const wl_pointer_listener kPointerListener;
  static const wl_keyboard_listener kKeyboardListener;
  static const wl_touch_listener kTouchListener;
  void Capabilities(std::uint32_t capabilities);
  void KeyboardEntered(wl_surface* surface, const wl_array* keys);
  void Send(InputEvent::Kind kind, wl_surface* surface);
  void Resumed() override;
  static void OnChecked(void* data, wl_callback* callback, std::uint32_t);

  wl_seat* seat_;
  std::uint32_t globalName_;
  InputSink& sink_;
  wl_display* display_;
  bool atStart_;
  bool capabilitiesKnown_ = false;
  // The keyboard was asked for during the run and has not yet come to our surface: none of its
  // keys was down before the run, and none has reached us.
  bool keyboardNew_ = false;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_touch* touch_ = nullptr;
  wl_surface* pointerSurface_ = nullptr;
  std::uint32_t enterSerial_ = 0;
  wl_surface* keyboardSurface_ = nullptr;
  wl_surface* touchSurface_ = nullptr;
  std::int32_t touchId_ = 0;
  double pointerX_ = 0;
  double pointerY_ = 0;
  int buttons_ = 0;
  int shift_ = 0;

  // Whether our surfaces heard of what woke the seat: every report of a device is counted,
  // from the wake-up until the compositor answers a sync sent then.
  struct Check {
    Seat* seat;
    wl_callback* callback;
    std::uint64_t heardBefore;
  };
  std::unique_ptr<IdleNotification> idle_;
  std::uint64_t heard_ = 0;
  std::vector<std::unique_ptr<Check>> checks_;
};

}  // namespace kel::platform::wayland
