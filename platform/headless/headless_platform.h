// The headless port: an in-memory screen and desktop, a clock that only moves when told,
// windows whose presented pictures can be read back, scripted input, foreign windows by title,
// and a recorder of every call the program makes. Tests and --record run on it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kel::platform::headless {

class HeadlessPlatform;

class HeadlessWindow : public NativeWindow {
 public:
  HeadlessWindow(HeadlessPlatform& owner, NativeHandle handle, WindowSpec spec,
                 WindowEvents& events);

  NativeHandle Handle() const override { return handle_; }
  void Move(PixelRect placement) override;
  void Show() override;
  void Hide() override;
  void MakeTopmost() override;
  bool BecomeChildOf(NativeHandle host) override;
  SharedPixels LendBuffer(PixelSize size) override;
  void Present(PixelView image, std::span<const PixelRect> damaged) override;

  void SetPointerShape(PointerShape) override {}  // placeholder until this port implements it

  const WindowSpec& Spec() const { return spec_; }
  bool Visible() const { return visible_; }
  bool Topmost() const { return topmost_; }
  NativeHandle ParentWindow() const { return parent_; }
  const PixelRect& Placement() const { return spec_.placement; }
  // What the screen shows of this window: every presented pixel so far.
  const PixelBuffer& Shown() const { return shown_; }
  int PresentCount() const { return presents_; }
  const std::vector<PixelRect>& LastDamage() const { return lastDamage_; }
  // Presents of an image that was not in the buffer the window lent last: each is a copy.
  int CopiedPresentCount() const { return copiedPresents_; }
  WindowEvents& Events() { return events_; }

 private:
  HeadlessPlatform& owner_;
  NativeHandle handle_;
  WindowSpec spec_;
  WindowEvents& events_;
  bool visible_ = false;
  bool topmost_ = false;
  NativeHandle parent_ = 0;
  PixelBuffer shown_;
  int presents_ = 0;
  int copiedPresents_ = 0;
  std::vector<PixelRect> lastDamage_;
  SharedPixels lent_;
};

class HeadlessMedia : public Multimedia {
 public:
  explicit HeadlessMedia(std::vector<std::string>& calls) : calls_(calls) {}

  MciReply SendCommand(std::string_view command, std::size_t answerCapacity) override;
  std::string ErrorText(std::uint32_t code) override;
  bool PlayLoopingSound(std::string_view path) override;
  void StopSound() override;
  int WaveOutputDeviceCount() override { return waveDevices; }

  // Answers commands; without one every command fails as an unknown device would.
  std::function<MciReply(std::string_view command)> responder;
  int waveDevices = 0;

 private:
  std::vector<std::string>& calls_;
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(PixelSize screen = {1024, 768});
  ~HeadlessPlatform() override;

  // Set-up.
  void SetScreenSize(PixelSize size) { screen_ = size; }
  void SetDesktop(PixelBuffer desktop) { desktop_ = std::move(desktop); }
  void SetTimeOfDay(double secondsSinceMidnight) { timeOfDay_ = secondsSinceMidnight; }
  void SetFolders(std::filesystem::path program, std::filesystem::path user);
  // A window of another program.
  NativeHandle AddForeignWindow(std::string title, PixelRect area);
  void RemoveForeignWindow(NativeHandle window);

  // Time: moves the clock, running every timer that falls due on the way.
  void Advance(LoopClient& client, std::int64_t milliseconds);
  // How far RunEventLoop may move the clock before it returns (0: it returns at once).
  void SetRunBudget(std::int64_t milliseconds) { runBudget_ = milliseconds; }

  // What happened.
  std::vector<std::string> calls;
  const std::vector<std::unique_ptr<HeadlessWindow>>& Windows() const { return windows_; }
  // The newest window with this title.
  HeadlessWindow* WindowTitled(std::string_view title) const;
  int CursorCount() const { return cursorCount_; }
  HeadlessMedia& FakeMedia() { return media_; }

  // Platform
  PixelSize ScreenSize() override { return screen_; }
  int TwipsPerPixelX() override { return 15; }
  int TwipsPerPixelY() override { return 15; }
  void CopyDesktop(PixelRect area, PixelTarget target) override;
  std::unique_ptr<NativeWindow> CreateNativeWindow(const WindowSpec& spec,
                                                   WindowEvents& events) override;
  bool TopLevelWindowExists(std::string_view title) override;
  std::optional<PixelRect> WindowRect(NativeHandle window) override;
  int ShowCursor(bool show) override;
  void ReArmScreenSaver() override;
  std::int64_t NowMs() override { return now_; }
  // The time of day moves with the clock, so reseeding from it gives new numbers.
  double SecondsSinceMidnight() override { return timeOfDay_ + static_cast<double>(now_) / 1000.0; }
  std::filesystem::path ProgramFolder() override {
    calls.push_back("ProgramFolder");
    return programFolder_;
  }
  std::filesystem::path UserSettingsFolder() override { return userFolder_; }
  Multimedia& Media() override { return media_; }
  void RunEventLoop(LoopClient& client) override;

  // Dialog support: placeholders until this port implements them.
  std::optional<PixelPoint> PointerPosition() override { return std::nullopt; }
  WindowAtPoint WindowAt(PixelPoint) override { return {}; }
  std::unique_ptr<NativeFont> OpenFont(const FontSpec&) override { return nullptr; }
  std::optional<Pixel> SystemColour(int) override { return std::nullopt; }
  std::optional<Pixel> ChooseColour(const ColourChooserRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseOpenFile(const OpenFileRequest&) override {
    return std::nullopt;
  }
  void OpenAddress(std::string_view) override {}
  void AnimateZoom(PixelRect, PixelRect) override {}

 private:
  friend class HeadlessWindow;
  struct ForeignWindow {
    std::string title;
    PixelRect area;
  };

  PixelSize screen_;
  PixelBuffer desktop_;
  double timeOfDay_ = 43200.0;
  std::int64_t now_ = 0;
  std::int64_t runBudget_ = 0;
  int cursorCount_ = 0;
  NativeHandle nextHandle_ = 0x1000;
  std::filesystem::path programFolder_;
  std::filesystem::path userFolder_;
  std::map<NativeHandle, ForeignWindow> foreign_;
  // Windows the program made; the program owns them, we keep a view for the tests.
  std::vector<std::unique_ptr<HeadlessWindow>> windows_;
  HeadlessMedia media_{calls};
};

// A neutral desktop picture for runs without one: a calm gradient with a few windows on it.
PixelBuffer NeutralDesktop(PixelSize size);

}  // namespace kel::platform::headless
