#include "forms/runtime.h"

#include <algorithm>

#include "forms/form.h"

namespace kel::forms {

Runtime::Runtime(platform::Platform& os)
    : os_(os),
      scheduler_([&os] { return os.NowMs(); }),
      twipsPerPixelX_(std::max(os.TwipsPerPixelX(), 1)),
      twipsPerPixelY_(std::max(os.TwipsPerPixelY(), 1)) {}

Runtime::~Runtime() = default;

void Runtime::End() {
  ended_ = true;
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
  Dispatch([&] { scheduler_.RunDue(now); });
}

platform::PixelSize Runtime::ScreenPixels() {
  // Host 0 is the root window: the whole screen.
  if (displayHost_ && *displayHost_ != 0) {
    const auto host = os_.WindowRect(*displayHost_);
    return host ? platform::PixelSize{host->width, host->height} : platform::PixelSize{};
  }
  return os_.ScreenSize();
}

void Runtime::FormLoaded(Form& form) {
  if (std::find(loaded_.begin(), loaded_.end(), &form) == loaded_.end()) loaded_.push_back(&form);
}

void Runtime::FormUnloaded(Form& form) {
  std::erase(loaded_, &form);
  // With its last form gone the program has nothing left to run.
  if (loaded_.empty()) ended_ = true;
}

}  // namespace kel::forms
