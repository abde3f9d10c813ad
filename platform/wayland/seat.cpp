#include "platform/wayland/seat.h"

#include <unistd.h>
#include <wayland-client.h>

#include <optional>

#include "platform/wayland/evdev_keys.h"

namespace kel::platform::wayland {

namespace {

Seat& Of(void* data) {
  return *static_cast<Seat*>(data);
}

// The kernel's numbers for the three buttons that click; the wheel and the others do not.
constexpr std::uint32_t kLeftButton = 0x110;
constexpr std::uint32_t kRightButton = 0x111;
constexpr std::uint32_t kMiddleButton = 0x112;

std::optional<MouseButton> ButtonOf(std::uint32_t code) {
  switch (code) {
    case kLeftButton:
      return MouseButton::Left;
    case kRightButton:
      return MouseButton::Right;
    case kMiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Every event gets a handler: libwayland stops the program on an event without one.
const wl_seat_listener Seat::kSeatListener = {
    .capabilities = [](void* data, wl_seat*,
                       std::uint32_t capabilities) { Of(data).Capabilities(capabilities); },
    .name = [](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener Seat::kPointerListener = {
    .enter =
        [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
          Seat& seat = Of(data);
          seat.pointerSurface_ = surface;
          seat.enterSerial_ = serial;
          seat.pointerX_ = wl_fixed_to_double(x);
          seat.pointerY_ = wl_fixed_to_double(y);
          seat.ApplyPointerVisibility();
        },
    .leave = [](void* data, wl_pointer*, std::uint32_t,
                wl_surface*) { Of(data).pointerSurface_ = nullptr; },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
          Seat& seat = Of(data);
          seat.pointerX_ = wl_fixed_to_double(x);
          seat.pointerY_ = wl_fixed_to_double(y);
          seat.Send(InputEvent::Kind::MouseMove, seat.pointerSurface_);
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t code,
           std::uint32_t state) {
          Seat& seat = Of(data);
          const std::optional<MouseButton> button = ButtonOf(code);
          if (!button) return;
          const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
          const int bit = static_cast<int>(*button);
          seat.buttons_ = pressed ? (seat.buttons_ | bit) : (seat.buttons_ & ~bit);
          InputEvent event;
          event.kind = pressed ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
          event.surface = seat.pointerSurface_;
          event.button = *button;
          event.shift = seat.shift_;
          event.x = seat.pointerX_;
          event.y = seat.pointerY_;
          if (event.surface != nullptr) seat.sink_.Input(event);
        },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_keyboard_listener Seat::kKeyboardListener = {
    // The key map says what the keys mean; the run ends on any of them.
    .keymap = [](void*, wl_keyboard*, std::uint32_t, std::int32_t file,
                 std::uint32_t) { close(file); },
    // Keys already down when our surface gets the keyboard were pressed before the run began.
    .enter = [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                wl_array*) { Of(data).keyboardSurface_ = surface; },
    .leave = [](void* data, wl_keyboard*, std::uint32_t,
                wl_surface*) { Of(data).keyboardSurface_ = nullptr; },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
          Seat& seat = Of(data);
          if (seat.keyboardSurface_ == nullptr) return;
          InputEvent event;
          event.kind = state == WL_KEYBOARD_KEY_STATE_PRESSED ? InputEvent::Kind::KeyDown
                                                              : InputEvent::Kind::KeyUp;
          event.surface = seat.keyboardSurface_;
          event.keyCode = VirtualKeyOf(key);
          event.shift = seat.shift_;
          seat.sink_.Input(event);
        },
    .modifiers = [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                    std::uint32_t latched, std::uint32_t,
                    std::uint32_t) { Of(data).shift_ = ShiftStateOf(depressed | latched); },
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

Seat::Seat(wl_seat* seat, std::uint32_t globalName, InputSink& sink)
    : seat_(seat), globalName_(globalName), sink_(sink) {
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

Seat::~Seat() {
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  wl_seat_destroy(seat_);
}

void Seat::Capabilities(std::uint32_t capabilities) {
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (pointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!pointer && pointer_ != nullptr) {
    wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
    pointerSurface_ = nullptr;
  }
  if (keyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!keyboard && keyboard_ != nullptr) {
    wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
    keyboardSurface_ = nullptr;
  }
}

void Seat::ApplyPointerVisibility() {
  // Without a surface of its own the pointer shows nothing over ours. Showing it again is left
  // to the compositor, which draws its own when our surfaces go at the end of the run.
  if (pointer_ != nullptr && pointerSurface_ != nullptr && sink_.PointerHidden()) {
    wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
  }
}

void Seat::Send(InputEvent::Kind kind, wl_surface* surface) {
  if (surface == nullptr) return;
  InputEvent event;
  event.kind = kind;
  event.surface = surface;
  event.buttons = buttons_;
  event.shift = shift_;
  event.x = pointerX_;
  event.y = pointerY_;
  sink_.Input(event);
}

}  // namespace kel::platform::wayland
