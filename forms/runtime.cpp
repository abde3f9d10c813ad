/*
 * Ties the forms to the platform. The Scheduler's clock is the platform's NowMs, and End throws
 * ProgramEnded, which Dispatch catches so that only the running handler stops. Forms register
 * through FormLoaded: loaded_ decides when the program ends, while everyForm_ also keeps unloaded
 * forms for window lookups until FormGone. Fonts are cached by key, and colours are converted or
 * refused here.
 */
#include "forms/runtime.h"

#include <algorithm>

#include "classic_rules/failure.h"
#include "forms/form.h"
#include "platform/picture_bounds.h"

namespace kel::forms {

namespace {

// System colours are the code 0x80000000 plus the index.
constexpr std::uint32_t kSystemColourBit = 0x80000000u;
constexpr std::int32_t kLargestColour = 0xFFFFFF;

// Joins the fields with the 0x1F character, with italic and underline as letters, so each distinct
// spec gets its own cache key.
std::string FontKey(const platform::FontSpec& spec) {
  return spec.family + '\x1f' + std::to_string(spec.points) + '\x1f' + std::to_string(spec.weight) +
         (spec.italic ? "i" : "") + (spec.underline ? "u" : "") + '\x1f' +
         std::to_string(spec.charset);
}

}  // namespace

// Twips per pixel are at least 1, so conversions that divide by them never divide by zero.
Runtime::Runtime(platform::Platform& os)
    : os_(os),
      scheduler_([&os] { return os.NowMs(); }),
      twipsPerPixelX_(std::max(os.TwipsPerPixelX(), 1)),
      twipsPerPixelY_(std::max(os.TwipsPerPixelY(), 1)) {}

Runtime::~Runtime() = default;

void Runtime::End() {
  // ended_ is set first, so Dispatch and Run do nothing from here on. The throw unwinds to the
  // enclosing Dispatch.
  ended_ = true;
  endCalled_ = true;
  // Hide every window now; the forms themselves go when their owners do.
  for (Form* form : loaded_) {
    if (form->Window()) form->Window()->Hide();
  }
  loaded_.clear();
  throw ProgramEnded{};
}

void Runtime::Run() {
  if (!ended_) os_.RunEventLoop(*this);
}

void Runtime::RunDueTimers(std::int64_t now) {
  // A timer handler that calls End stops there, and no later handler runs.
  Dispatch([&] { scheduler_.RunDue(now); });
}

platform::PixelSize Runtime::ScreenPixels() {
  if (displayHost_ && !hostIsScreen_) {
    const auto host = os_.WindowRect(*displayHost_);
    // A host window the platform cannot measure gives a zero size.
    if (!host) return {};
    return platform::BoundedPictureSize({host->width, host->height}, os_.ScreenSize());
  }
  return os_.ScreenSize();
}

bool Runtime::NamesAColour(std::int32_t colour) {
  if (colour >= 0) return colour <= kLargestColour;
  const auto code = static_cast<std::uint32_t>(colour);
  // A negative value names a colour only with a top byte of exactly 0x80 and a low index the
  // platform knows: 0x80000005 asks for index 5.
  if ((code & 0xFF000000u) != kSystemColourBit) return false;
  return os_.SystemColour(static_cast<int>(code & 0xFFFFFFu)).has_value();
}

platform::Pixel Runtime::ColourOf(std::int32_t colour) {
  if (colour >= 0 && colour <= kLargestColour) {
    const auto value = static_cast<std::uint32_t>(colour);
    // Swaps the red and blue bytes: a stored 0x123456 gives the pixel 0x563412.
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
  }
  const auto code = static_cast<std::uint32_t>(colour);
  if (colour < 0 && (code & 0xFF000000u) == kSystemColourBit) {
    if (const auto system = os_.SystemColour(static_cast<int>(code & 0xFFFFFFu))) return *system;
  }
  throw classic_rules::Failure("Invalid property value: no colour");
}

const platform::NativeFont* Runtime::FontFor(const platform::FontSpec& spec, int scale) {
  platform::FontSpec scaled = spec;
  scaled.points *= std::max(scale, 1);
  const std::string key = FontKey(scaled);
  auto found = fonts_.find(key);
  // Whatever OpenFont returns, null included, is cached, so each key is opened only once.
  if (found == fonts_.end()) found = fonts_.emplace(key, os_.OpenFont(scaled)).first;
  return found->second.get();
}

std::optional<platform::PixelPoint> Runtime::CursorPos() {
  return os_.PointerPosition();
}

Control* Runtime::ControlAtScreenPoint(platform::PixelPoint screenPoint) {
  const platform::WindowAtPoint under = os_.WindowAt(screenPoint);
  Form* over =
      under.kind == platform::WindowAtPoint::Kind::Ours ? FormOfWindow(under.window) : nullptr;
  // Every other form learns that the pointer is not over it.
  for (Form* form : everyForm_) {
    if (form != over) form->PointerLeft();
  }
  return over ? over->ControlAtWindowPoint(under.inWindow) : nullptr;
}

platform::NativeHandle Runtime::WindowFromPoint(platform::PixelPoint screenPoint) {
  if (Control* control = ControlAtScreenPoint(screenPoint)) return control->hWnd();
  const platform::WindowAtPoint under = os_.WindowAt(screenPoint);
  // No control of ours: another window's handle, or 0 when nothing lies there.
  return under.kind == platform::WindowAtPoint::Kind::Nothing ? 0 : under.window;
}

Control* Runtime::ControlUnderPointer() {
  const auto pointer = os_.PointerPosition();
  if (!pointer) return nullptr;
  return ControlAtScreenPoint(*pointer);
}

void Runtime::FormLoaded(Form& form) {
  // Neither list gets duplicates when a form loads again.
  if (std::find(loaded_.begin(), loaded_.end(), &form) == loaded_.end()) loaded_.push_back(&form);
  if (std::find(everyForm_.begin(), everyForm_.end(), &form) == everyForm_.end())
    everyForm_.push_back(&form);
}

void Runtime::FormUnloaded(Form& form) {
  std::erase(loaded_, &form);
  // With its last form gone the program has nothing left to run.
  if (loaded_.empty()) ended_ = true;
}

void Runtime::FormGone(Form& form) {
  std::erase(loaded_, &form);
  // Unlike FormUnloaded, this never ends the program.
  std::erase(everyForm_, &form);
}

Form* Runtime::FormOfWindow(platform::NativeHandle window) const {
  for (Form* form : everyForm_) {
    // A window handle of 0 never matches a form.
    if (form->hWnd() == window && window != 0) return form;
  }
  return nullptr;
}

}  // namespace kel::forms
