// The Wayland port of the seam, for the full-screen run: layer surfaces on every output, the
// desktop from the compositor or the desktop portal, input from every seat. What belongs to the
// settings dialog (fonts, choosers, title-bar zooms) is not offered here.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/seat.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_port.h"

namespace kel::platform::wayland {

class WaylandWindow;

class WaylandPlatform final : public Platform, private OutputWatcher, private InputSink {
 public:
  static std::unique_ptr<WaylandPlatform> Create(std::unique_ptr<Multimedia> media,
                                                 WaylandOptions options, std::string& whyNot);
  ~WaylandPlatform() override;

  PixelSize ScreenSize() override;
  Monitor PrimaryMonitor() override;
  int TwipsPerPixelX() override { return 15; }
  int TwipsPerPixelY() override { return 15; }
  SharedPixels CopyDesktop(PixelRect area, const SharedPixels& into) override;
  SharedPixels CopyOfPixels(const SharedPixels& pixels) override;

  std::unique_ptr<NativeWindow> CreateNativeWindow(const WindowSpec& spec,
                                                   WindowEvents& events) override;
  bool TopLevelWindowExists(std::string_view title) override;
  bool ClaimSettingsDialog(DialogClaim how) override;
  std::optional<PixelRect> WindowRect(NativeHandle) override { return std::nullopt; }

  std::optional<PixelPoint> PointerPosition() override { return pointer_; }
  WindowAtPoint WindowAt(PixelPoint) override { return {}; }
  std::unique_ptr<NativeFont> OpenFont(const FontSpec&) override { return nullptr; }
  std::optional<Pixel> SystemColour(int index) override;
  std::optional<Pixel> ChooseColour(const ColourChooserRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseOpenFile(const OpenFileRequest&) override {
    return std::nullopt;
  }
  void OpenAddress(std::string_view) override {}
  void AnimateZoom(PixelRect, PixelRect) override {}

  int ShowCursor(bool show) override;
  void ReArmScreenSaver() override;

  std::int64_t NowMs() override;
  double SecondsSinceMidnight() override;
  std::filesystem::path ProgramFolder() override;
  std::filesystem::path UserSettingsFolder() override;
  Multimedia& Media() override { return *media_; }

  void RunEventLoop(LoopClient& client) override;
  std::optional<std::string> DisplayLost() override { return displayLost_; }

 private:
  WaylandPlatform(std::unique_ptr<Multimedia> media, WaylandOptions options);
  // The picture the march is drawn in: the bounding box of the outputs in device pixels, fixed
  // once first asked for.
  PixelRect Screen();
  bool DeliverQueued();
  void ReportAllGone();
  // The compositor went away: the run ends as if every window were closed, and says why.
  void EndOnLostCompositor();

  void OutputReady(Output& output) override;
  void OutputGone(Output& output) override;
  void Input(const InputEvent& event) override;
  void UnseenInput(const Seat& seat) override;
  bool PointerHidden() const override { return cursorCount_ < 0; }

  std::unique_ptr<Multimedia> media_;
  WaylandOptions options_;
  std::shared_ptr<WaylandConnection> connection_;
  std::optional<std::string> displayLost_;
  std::optional<PixelRect> screen_;
  NativeHandle lastHandle_ = 0;
  int cursorCount_ = 0;
  std::optional<PixelPoint> pointer_;
  // Input that ends the run came before its window: handed to the window when it comes.
  bool unseenInputWaiting_ = false;
  // Whether an X server runs, learnt at the first look for the settings dialog.
  bool XServerRuns();

  std::optional<bool> xServerRuns_;
};

}  // namespace kel::platform::wayland
