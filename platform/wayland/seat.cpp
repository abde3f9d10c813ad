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
          ++seat.heard_;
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
          ++seat.heard_;
          seat.pointerX_ = wl_fixed_to_double(x);
          seat.pointerY_ = wl_fixed_to_double(y);
          seat.Send(InputEvent::Kind::MouseMove, seat.pointerSurface_);
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t code,
           std::uint32_t state) {
          Seat& seat = Of(data);
          ++seat.heard_;  // every button, also those that do not click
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
    // The wheel: heard, and never a click.
    .axis = [](void* data, wl_pointer*, std::uint32_t, std::uint32_t,
               wl_fixed_t) { ++Of(data).heard_; },
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void* data, wl_pointer*, std::uint32_t) { ++Of(data).heard_; },
    .axis_stop = [](void* data, wl_pointer*, std::uint32_t, std::uint32_t) { ++Of(data).heard_; },
    .axis_discrete = [](void* data, wl_pointer*, std::uint32_t,
                        std::int32_t) { ++Of(data).heard_; },
    .axis_value120 = [](void* data, wl_pointer*, std::uint32_t,
                        std::int32_t) { ++Of(data).heard_; },
};

const wl_keyboard_listener Seat::kKeyboardListener = {
    // The key map says what the keys mean; the run ends on any of them.
    .keymap = [](void*, wl_keyboard*, std::uint32_t, std::int32_t file,
                 std::uint32_t) { close(file); },
    .enter = [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                wl_array* keys) { Of(data).KeyboardEntered(surface, keys); },
    .leave = [](void* data, wl_keyboard*, std::uint32_t,
                wl_surface*) { Of(data).keyboardSurface_ = nullptr; },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
           std::uint32_t state) {
          Seat& seat = Of(data);
          ++seat.heard_;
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

// A touch screen reaches the program as the left button, the way X servers and Windows pass
// touches on to programs that know only a mouse: a touch and its lift are a click.
const wl_touch_listener Seat::kTouchListener = {
    .down =
        [](void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface* surface,
           std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
          Seat& seat = Of(data);
          ++seat.heard_;
          if (seat.touchSurface_ != nullptr) return;  // one finger stands for the mouse
          seat.touchSurface_ = surface;
          seat.touchId_ = id;
          seat.pointerX_ = wl_fixed_to_double(x);
          seat.pointerY_ = wl_fixed_to_double(y);
          seat.buttons_ |= static_cast<int>(MouseButton::Left);
          seat.Send(InputEvent::Kind::MouseDown, surface);
        },
    .up =
        [](void* data, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t id) {
          Seat& seat = Of(data);
          ++seat.heard_;
          if (seat.touchSurface_ == nullptr || id != seat.touchId_) return;
          wl_surface* surface = seat.touchSurface_;
          seat.touchSurface_ = nullptr;
          seat.buttons_ &= ~static_cast<int>(MouseButton::Left);
          seat.Send(InputEvent::Kind::MouseUp, surface);
        },
    .motion =
        [](void* data, wl_touch*, std::uint32_t, std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
          Seat& seat = Of(data);
          ++seat.heard_;
          if (seat.touchSurface_ == nullptr || id != seat.touchId_) return;
          seat.pointerX_ = wl_fixed_to_double(x);
          seat.pointerY_ = wl_fixed_to_double(y);
          seat.Send(InputEvent::Kind::MouseMove, seat.touchSurface_);
        },
    .frame = [](void*, wl_touch*) {},
    // The compositor took the touches for itself: no lift follows.
    .cancel =
        [](void* data, wl_touch*) {
          Seat& seat = Of(data);
          seat.touchSurface_ = nullptr;
          seat.buttons_ &= ~static_cast<int>(MouseButton::Left);
        },
    .shape = [](void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {},
    .orientation = [](void*, wl_touch*, std::int32_t, wl_fixed_t) {},
};

Seat::Seat(wl_seat* seat, std::uint32_t globalName, InputSink& sink, wl_display* display,
           bool atStart)
    : seat_(seat), globalName_(globalName), sink_(sink), display_(display), atStart_(atStart) {
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

Seat::~Seat() {
  for (const auto& check : checks_) wl_callback_destroy(check->callback);
  idle_.reset();
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  if (touch_ != nullptr) wl_touch_destroy(touch_);
  wl_seat_destroy(seat_);
}

void Seat::Capabilities(std::uint32_t capabilities) {
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool touch = (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0;
  const bool first = !capabilitiesKnown_;
  capabilitiesKnown_ = true;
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
    keyboardNew_ = !(first && atStart_);
  } else if (!keyboard && keyboard_ != nullptr) {
    wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
    keyboardSurface_ = nullptr;
    keyboardNew_ = false;
  }
  if (touch && touch_ == nullptr) {
    touch_ = wl_seat_get_touch(seat_);
    wl_touch_add_listener(touch_, &kTouchListener, this);
  } else if (!touch && touch_ != nullptr) {
    wl_touch_destroy(touch_);
    touch_ = nullptr;
    touchSurface_ = nullptr;
  }
}

void Seat::KeyboardEntered(wl_surface* surface, const wl_array* keys) {
  keyboardSurface_ = surface;
  const bool fresh = keyboardNew_;
  keyboardNew_ = false;
  // Keys already down when our surface gets a keyboard of the start were pressed before the run
  // began. A keyboard that came during the run has had none down for longer: its first key,
  // pressed while we were still asking for the keyboard, is here.
  if (!fresh || keys == nullptr || keys->size < sizeof(std::uint32_t)) return;
  ++heard_;
  InputEvent event;
  event.kind = InputEvent::Kind::KeyDown;
  event.surface = surface;
  event.keyCode = VirtualKeyOf(*static_cast<const std::uint32_t*>(keys->data));
  event.shift = shift_;
  sink_.Input(event);
}

void Seat::WatchIdle(IdleNotifier& notifier) {
  idle_ = notifier.Watch(seat_, *this);
}

void Seat::Resumed() {
  // What our surfaces do not hear of counts only while it may be a key of a keyboard that came
  // during the run and has not yet come to our surface: we ask for a keyboard once the
  // compositor says there is one, and its first key goes by meanwhile. Not once the keyboard
  // has come to us: all it does comes to us too, and what the compositor keeps for itself is its
  // own key bindings (the release of one that started the run among them). Nor while a keyboard
  // of the start has not: a key held since before the run may be let go.
  if (keyboard_ == nullptr || !keyboardNew_) return;
  // The compositor tells of the input itself after the wake-up, and it has told all of it
  // before it answers a sync sent now.
  static const wl_callback_listener listener = {.done = &Seat::OnChecked};
  auto check = std::make_unique<Check>(Check{this, wl_display_sync(display_), heard_});
  wl_callback_add_listener(check->callback, &listener, check.get());
  checks_.push_back(std::move(check));
}

void Seat::OnChecked(void* data, wl_callback* callback, std::uint32_t) {
  auto* check = static_cast<Check*>(data);
  Seat& seat = *check->seat;
  const bool heard = seat.heard_ != check->heardBefore;
  wl_callback_destroy(callback);
  std::erase_if(seat.checks_, [check](const auto& c) { return c.get() == check; });
  if (!heard) seat.sink_.UnseenInput(seat);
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
