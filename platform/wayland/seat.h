// A seat's keyboard and pointer. What they report on our surfaces goes to the input sink, in the
// surface's own (logical) coordinates.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct wl_keyboard;
struct wl_keyboard_listener;
struct wl_pointer_listener;
struct wl_seat_listener;
struct wl_pointer;
struct wl_seat;
struct wl_surface;

namespace kel::platform::wayland {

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
  // Whether the pointer is to be hidden over our surfaces.
  virtual bool PointerHidden() const = 0;
};

class Seat {
 public:
  Seat(wl_seat* seat, std::uint32_t globalName, InputSink& sink);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  std::uint32_t globalName() const { return globalName_; }
  // Hides the pointer over our surface now, if it is over one and the sink says so.
  void ApplyPointerVisibility();

 private:
  static const wl_seat_listener kSeatListener;
  static const wl_pointer_listener kPointerListener;
  static const wl_keyboard_listener kKeyboardListener;
  void Capabilities(std::uint32_t capabilities);
  void Send(InputEvent::Kind kind, wl_surface* surface);

  wl_seat* seat_;
  std::uint32_t globalName_;
  InputSink& sink_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_surface* pointerSurface_ = nullptr;
  std::uint32_t enterSerial_ = 0;
  wl_surface* keyboardSurface_ = nullptr;
  double pointerX_ = 0;
  double pointerY_ = 0;
  int buttons_ = 0;
  int shift_ = 0;
};

}  // namespace kel::platform::wayland
