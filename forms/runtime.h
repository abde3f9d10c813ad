// The forms runtime: the platform, the timers, the loaded forms, fonts and colours, the pointer
// and the end of the program.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "forms/timer.h"
#include "platform/platform.h"

namespace kel::forms {

class Control;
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
  // Whether End was called, rather than the last form unloading.
  bool EndCalled() const { return endCalled_; }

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
  // `wholeScreen`: the host window stands for the whole screen (it is the root).
  void HostDisplayIn(platform::NativeHandle host, bool wholeScreen = false) {
    displayHost_ = host;
    hostIsScreen_ = wholeScreen;
  }
  std::optional<platform::NativeHandle> DisplayHost() const { return displayHost_; }

  // Colours as the program stores them (red in the low byte; the top bit set names a system
  // colour). A value that names no colour, above 16777215 or negative without being a system
  // colour's code, is refused with a Failure wherever a colour is set, so the property keeps
  // the colour it had.
  platform::Pixel ColourOf(std::int32_t colour);
  bool NamesAColour(std::int32_t colour);

  // Fonts, opened once each; nullptr when the port has no such font. `scale` opens the font
  // that many times larger, for a form drawn on a dense screen.
  const platform::NativeFont* FontFor(const platform::FontSpec& spec, int scale = 1);

  // The pointer: its screen position, and the handle of what lies under it as the classic
  // window functions see it: a windowed control of ours (its own handle), a form, another
  // program's window, or 0 for none. Windowless controls tell the runtime when the pointer
  // has left them as a side effect.
  std::optional<platform::PixelPoint> CursorPos();
  platform::NativeHandle WindowFromPoint(platform::PixelPoint screenPoint);
  // The control under the pointer now, nullptr when the pointer is off our forms or another
  // window covers it.
  Control* ControlUnderPointer();

  // A handle for a windowed control, never one the ports hand out.
  platform::NativeHandle NewControlHandle() { return nextControlHandle_++; }

  // platform::LoopClient
  std::optional<std::int64_t> NextDeadline() const override { return scheduler_.NextDeadline(); }
  void RunDueTimers(std::int64_t now) override;

  void FormLoaded(Form& form);
  void FormUnloaded(Form& form);
  void FormGone(Form& form);
  Form* FormOfWindow(platform::NativeHandle window) const;

 private:
  Control* ControlAtScreenPoint(platform::PixelPoint screenPoint);

  platform::Platform& os_;
  Scheduler scheduler_;
  int twipsPerPixelX_;
  int twipsPerPixelY_;
  bool ended_ = false;
  bool endCalled_ = false;
  std::vector<Form*> loaded_;
  std::vector<Form*> everyForm_;
  std::optional<platform::NativeHandle> displayHost_;
  bool hostIsScreen_ = false;
  std::map<std::string, std::unique_ptr<platform::NativeFont>> fonts_;
  platform::NativeHandle nextControlHandle_ = 0x4B454C0000000001ULL;
};

}  // namespace kel::forms
