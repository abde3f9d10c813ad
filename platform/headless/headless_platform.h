// The headless port: an in-memory screen and desktop, a clock that only moves when told,
// windows whose presented pictures can be read back, scripted input and chooser answers,
// foreign windows by title and in a stacking order, a deterministic font, and a typed record
// of every call the program makes. Tests and --record run on it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/calls.h"
#include "platform/headless/headless_window.h"
#include "platform/platform.h"

namespace kel::platform::headless {

class HeadlessMedia : public Multimedia {
 public:
  explicit HeadlessMedia(CallLog& calls) : calls_(calls) {}

  MciReply SendCommand(std::string_view command, std::size_t answerCapacity) override;
  std::string ErrorText(std::uint32_t code) override;
  bool PlayLoopingSound(std::string_view path) override;
  void StopSound() override;
  int WaveOutputDeviceCount() override;

  // Answers commands; without one every command fails as an unknown device would.
  std::function<MciReply(std::string_view command)> responder;
  int waveDevices = 0;

 private:
  CallLog& calls_;
};

// A picture another program keeps for others and names by an id, as a screen-saver host its
// screenshot and a desktop its wallpaper.
struct Published {
  enum class State {
    Absent,      // no id
    Stale,       // the id names nothing any more
    Unreadable,  // the id names a picture that is gone by the time it is read
    Present,
  };
  State state = State::Absent;
  PixelBuffer picture;

  static Published Of(PixelBuffer picture) { return {State::Present, std::move(picture)}; }
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(PixelSize screen = {1024, 768});
  ~HeadlessPlatform() override;

  // Set-up.
  void SetScreenSize(PixelSize size) { screen_ = size; }
  // The primary monitor; until set, the whole screen at scale 1.
  void SetPrimaryMonitor(Monitor monitor) { primary_ = monitor; }
  // What the screen shows, before our windows: the desktop, or a host's window covering it.
  void SetDesktop(PixelBuffer desktop) { desktop_ = std::move(desktop); }
  // What a screen-saver host leaves on its window (0: the root), and the desktop's wallpaper.
  void SetHostScreenshot(NativeHandle window, Published screenshot) {
    screenshots_[window] = std::move(screenshot);
  }
  void SetWallpaper(Published wallpaper) { wallpaper_ = std::move(wallpaper); }
  void SetTimeOfDay(double secondsSinceMidnight) { timeOfDay_ = secondsSinceMidnight; }
  void SetFolders(std::filesystem::path program, std::filesystem::path user);
  // A window of another program, put on top of every window there is.
  NativeHandle AddForeignWindow(std::string title, PixelRect area);
  void RemoveForeignWindow(NativeHandle window);
  // Puts a window (ours or another program's) on top of the others.
  void Raise(NativeHandle window);

  // The pointer: nullopt makes PointerPosition fail. MovePointer also tells the window of ours
  // that lies under the new position, in its own pixels, as the system would.
  void SetPointer(std::optional<PixelPoint> screenPoint) { pointer_ = screenPoint; }
  void MovePointer(PixelPoint screenPoint, int buttons = 0);

  // Another program holds the settings dialog's claim (a dialog starting at this moment).
  bool dialogClaimedElsewhere = false;
  bool HoldsDialogClaim() const { return holdsDialogClaim_; }

  // Answers of the choosers, taken in order; with none left a chooser is cancelled.
  std::deque<std::optional<Pixel>> colourAnswers;
  std::deque<std::optional<std::string>> fileAnswers;

  // Time: moves the clock, running every timer that falls due on the way.
  void Advance(LoopClient& client, std::int64_t milliseconds);
  // How far RunEventLoop may move the clock before it returns (0: it returns at once).
  void SetRunBudget(std::int64_t milliseconds) { runBudget_ = milliseconds; }
  // Steps an event loop takes, in order, before it spends its budget: input, chooser answers,
  // moves of the clock. A loop run inside a step (a modal form) takes the next steps itself
  // and returns as soon as its client has ended.
  void Script(std::function<void()> step) { script_.push_back(std::move(step)); }

  // What happened.
  CallLog calls;
  const std::vector<std::unique_ptr<HeadlessWindow>>& Windows() const { return windows_; }
  // The newest window with this title.
  HeadlessWindow* WindowTitled(std::string_view title) const;
  HeadlessWindow* WindowOf(NativeHandle handle) const;
  int CursorCount() const { return cursorCount_; }
  HeadlessMedia& FakeMedia() { return media_; }

  // Platform
  PixelSize ScreenSize() override;
  Monitor PrimaryMonitor() override;
  int TwipsPerPixelX() override;
  int TwipsPerPixelY() override;
  SharedPixels CopyDesktop(PixelRect area, const SharedPixels& into) override;
  SharedPixels CopyHostedDesktop(NativeHandle host, PixelSize size,
                                 const SharedPixels& into) override;
  SharedPixels CopyOfPixels(const SharedPixels& pixels) override;
  std::unique_ptr<NativeWindow> CreateNativeWindow(const WindowSpec& spec,
                                                   WindowEvents& events) override;
  bool TopLevelWindowExists(std::string_view title) override;
  bool ClaimSettingsDialog(DialogClaim how) override;
  std::optional<PixelRect> WindowRect(NativeHandle window) override;
  std::optional<PixelPoint> PointerPosition() override;
  WindowAtPoint WindowAt(PixelPoint screenPoint) override;
  std::unique_ptr<NativeFont> OpenFont(const FontSpec& spec) override;
  std::optional<Pixel> SystemColour(int index) override;
  std::optional<Pixel> ChooseColour(const ColourChooserRequest& request) override;
  std::optional<std::string> ChooseOpenFile(const OpenFileRequest& request) override;
  void OpenAddress(std::string_view address) override;
  void AnimateZoom(PixelRect from, PixelRect to) override;
  int ShowCursor(bool show) override;
  void ReArmScreenSaver() override;
  std::int64_t NowMs() override;
  // The time of day moves with the clock, so reseeding from it gives new numbers.
  double SecondsSinceMidnight() override;
  std::filesystem::path ProgramFolder() override;
  std::filesystem::path UserSettingsFolder() override;
  Multimedia& Media() override { return media_; }
  void RunEventLoop(LoopClient& client) override;

 private:
  friend class HeadlessWindow;
  struct ForeignWindow {
    std::string title;
    PixelRect area;
  };
  class ScreenSource;
  void Raised(NativeHandle window);
  // `area` of the screen, black off it.
  void ReadScreen(PixelRect area, PixelTarget into) const;

  PixelSize screen_;
  std::optional<Monitor> primary_;
  PixelBuffer desktop_;
  std::map<NativeHandle, Published> screenshots_;
  Published wallpaper_;
  double timeOfDay_ = 43200.0;
  std::int64_t now_ = 0;
  std::int64_t runBudget_ = 0;
  std::deque<std::function<void()>> script_;
  int cursorCount_ = 0;
  bool holdsDialogClaim_ = false;
  std::optional<PixelPoint> pointer_;
  NativeHandle nextHandle_ = 0x1000;
  std::filesystem::path programFolder_;
  std::filesystem::path userFolder_;
  std::map<NativeHandle, ForeignWindow> foreign_;
  // Top-level windows, ours and foreign, the topmost first.
  std::vector<NativeHandle> stacking_;
  // Windows the program made; the program owns them, we keep a view for the tests.
  std::vector<std::unique_ptr<HeadlessWindow>> windows_;
  HeadlessMedia media_{calls};
};

// A neutral desktop picture for runs without one: a calm gradient with a few windows on it.
PixelBuffer NeutralDesktop(PixelSize size);

}  // namespace kel::platform::headless
