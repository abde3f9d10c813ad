// The forms runtime: the platform, the timers, the loaded forms and the end of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "forms/timer.h"
#include "platform/platform.h"

namespace kel::forms {

class Form;

// Thrown by End so that nothing after it runs. Deliberately not a std::exception: guarded
// statements skip failures, never the end of the program.
struct ProgramEnded {};

class Runtime : public platform::LoopClient {
 public:
  explicit Runtime(platform::Platform& os);
  ~Runtime() override;

  platform::Platform& Os() { return os_; }
  Scheduler& Timers() { return scheduler_; }

  // Ends the program at once: every window goes and no further event runs.
  [[noreturn]] void End();
  bool Ended() const override { return ended_; }

  // Runs the event loop until the program ends.
  void Run();
  // Runs one event handler; the end of the program stops it and is remembered.
  template <typename Handler>
  void Dispatch(Handler&& handler) {
    if (ended_) return;
    try {
      handler();
    } catch (const ProgramEnded&) {
    }
  }

  // Screen, in the units forms measure it with. When the display lives inside a foreign window
  // (a screen-saver host), that window is its screen.
  int TwipsPerPixelX() const { return twipsPerPixelX_; }
  int TwipsPerPixelY() const { return twipsPerPixelY_; }
  platform::PixelSize ScreenPixels();
  int ScreenWidthTwips() { return ScreenPixels().width * twipsPerPixelX_; }
  int ScreenHeightTwips() { return ScreenPixels().height * twipsPerPixelY_; }
  void HostDisplayIn(platform::NativeHandle host) { displayHost_ = host; }
  std::optional<platform::NativeHandle> DisplayHost() const { return displayHost_; }

  // platform::LoopClient
  std::optional<std::int64_t> NextDeadline() const override { return scheduler_.NextDeadline(); }
  void RunDueTimers(std::int64_t now) override;

  void FormLoaded(Form& form);
  void FormUnloaded(Form& form);

 private:
  platform::Platform& os_;
  Scheduler scheduler_;
  int twipsPerPixelX_;
  int twipsPerPixelY_;
  bool ended_ = false;
  std::vector<Form*> loaded_;
  std::optional<platform::NativeHandle> displayHost_;
};

}  // namespace kel::forms
