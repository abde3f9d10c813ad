// The X11 port of the seam: Xlib for windows and input, XShm for pictures, XFixes for
// the pointer.
#pragma once

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/child_processes.h"
#include "platform/x11/connection.h"

namespace kel::platform::x11 {

class FontLibrary;

class X11Platform final : public Platform {
 public:
  X11Platform(std::shared_ptr<Connection> connection, std::unique_ptr<Multimedia> media);
  ~X11Platform() override;

  PixelSize ScreenSize() override;
  Monitor PrimaryMonitor() override;
  int TwipsPerPixelX() override { return 15; }
  int TwipsPerPixelY() override { return 15; }
  SharedPixels CopyDesktop(PixelRect area, const SharedPixels& into) override;
  SharedPixels CopyHostedDesktop(NativeHandle host, PixelSize size,
                                 const SharedPixels& into) override;
  SharedPixels CopyOfPixels(const SharedPixels& pixels) override;

  std::unique_ptr<NativeWindow> CreateNativeWindow(const WindowSpec& spec,
                                                   WindowEvents& events) override;
  bool TopLevelWindowExists(std::string_view title) override;
  bool ClaimSettingsDialog(DialogClaim how) override;
  std::optional<PixelRect> WindowRect(NativeHandle window) override;

  int ShowCursor(bool show) override;
  void ReArmScreenSaver() override;

  std::int64_t NowMs() override;
  double SecondsSinceMidnight() override;

  std::filesystem::path ProgramFolder() override;
  std::filesystem::path UserSettingsFolder() override;

  Multimedia& Media() override { return *media_; }

  void RunEventLoop(LoopClient& client) override;

  std::optional<PixelPoint> PointerPosition() override;
  WindowAtPoint WindowAt(PixelPoint screenPoint) override;
  std::unique_ptr<NativeFont> OpenFont(const FontSpec& spec) override;
  std::optional<Pixel> SystemColour(int index) override;
  std::optional<Pixel> ChooseColour(const ColourChooserRequest& request) override;
  std::optional<std::string> ChooseOpenFile(const OpenFileRequest& request) override;
  void OpenAddress(std::string_view address) override;
  void AnimateZoom(PixelRect from, PixelRect to) override;

 private:
  // The desktop read in strips into `target`, which is black where nothing could be read.
  void ReadDesktop(PixelRect area, PixelTarget target);
  // `area` of a drawable into `target`, as large as the area, through a band of our own.
  bool ReadInBandsOfOurOwn(Drawable source, PixelRect area, PixelTarget target);
  // Sleeps until input, the deadline or a termination request; true when the latter came.
  bool WaitForInput(std::optional<std::int64_t> timeoutMs);
  LoopClient* InnermostLoop() const;

  // When the server gave an answer: it still holds while the loop runs the timers of the same
  // pass and nothing of ours has asked the server for anything since.
  struct Asked {
    unsigned long nextRequest;
    std::uint64_t loopPass;
  };
  Asked AskingNow() const { return {NextRequest(display_), loopPass_}; }
  bool StillHolds(const Asked& asked) const;
  // The pointer as the server last told it. The skinned buttons each ask where it is, and
  // which window is under it, ten times a second.
  struct PointerAnswer {
    PixelPoint at;
    Window rootChild;  // the root's child the pointer is over, or None
    Asked asked;
  };
  bool PointerAnswerHolds() const { return pointer_ && StillHolds(pointer_->asked); }
  // Likewise the window last found under a point, which may take a walk through a foreign
  // window manager's frame to learn.
  struct WindowAnswer {
    PixelPoint at;
    WindowAtPoint found;
    Asked asked;
  };
  WindowAtPoint FindWindowAt(PixelPoint screenPoint);

  std::shared_ptr<Connection> connection_;
  Display* display_;
  std::unique_ptr<Multimedia> media_;
  bool canHidePointer_ = false;
  int cursorCount_ = 0;
  std::shared_ptr<FontLibrary> fonts_;  // started by the first font
  DetachedChildren addressOpeners_;
  std::vector<LoopClient*> runningLoops_;  // innermost last
  std::uint64_t loopPass_ = 0;
  // The request number when the loop last flushed: nothing new since means nothing to send.
  unsigned long flushedBefore_ = 0;
  std::optional<PointerAnswer> pointer_;
  std::optional<WindowAnswer> windowAt_;
};

}  // namespace kel::platform::x11
