// The Windows port of the seam: Win32 windows and GDI, the screen's device context for the
// desktop copy, GDI text, the common choosers and the shell, winmm for the music, and a message
// loop that sleeps until the next timer.
#pragma once

#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/winmm_multimedia.h"

namespace kel::platform::win32 {

class Win32Platform final : public Platform {
 public:
  Win32Platform();

  PixelSize ScreenSize() override;
  Monitor PrimaryMonitor() override;  // monitors.cpp
  int TwipsPerPixelX() override;
  int TwipsPerPixelY() override;
  SharedPixels CopyDesktop(PixelRect area, const SharedPixels& into) override;
  SharedPixels CopyOfPixels(const SharedPixels& pixels) override;

  std::unique_ptr<NativeWindow> CreateNativeWindow(const WindowSpec& spec,
                                                   WindowEvents& events) override;
  bool TopLevelWindowExists(std::string_view title) override;
  bool ClaimSettingsDialog(DialogClaim how) override;  // dialog_claim.cpp
  std::optional<PixelRect> WindowRect(NativeHandle window) override;

  int ShowCursor(bool show) override;
  void ReArmScreenSaver() override;

  std::int64_t NowMs() override;
  double SecondsSinceMidnight() override;

  std::filesystem::path ProgramFolder() override;
  std::filesystem::path UserSettingsFolder() override;

  Multimedia& Media() override { return media_; }

  void RunEventLoop(LoopClient& client) override;

  std::optional<PixelPoint> PointerPosition() override;  // pointer.cpp
  WindowAtPoint WindowAt(PixelPoint screenPoint) override;

  std::unique_ptr<NativeFont> OpenFont(const FontSpec& spec) override;  // gdi_font.cpp
  std::optional<Pixel> SystemColour(int index) override;                // system_colours.cpp

  std::optional<Pixel> ChooseColour(const ColourChooserRequest& request) override;  // choosers.cpp
  std::optional<std::string> ChooseOpenFile(const OpenFileRequest& request) override;

  void OpenAddress(std::string_view address) override;      // shell_address.cpp
  void AnimateZoom(PixelRect from, PixelRect to) override;  // zoom_animation.cpp

 private:
  // Top-left corner of the virtual screen, which spans every monitor.
  POINT VirtualOrigin() const;
  int TwipsPerPixel(int axis);

  WinmmMultimedia media_;
  LARGE_INTEGER frequency_{};
};

}  // namespace kel::platform::win32
