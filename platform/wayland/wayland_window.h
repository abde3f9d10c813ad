// The full-screen display on Wayland: one layer surface on every output, each showing its own
// rectangle of the window's picture, which spans the bounding box of all outputs. Input and the
// compositor's word about the surfaces are queued here and handed to the program from the event
// loop, never from inside libwayland's dispatch.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/output_surface.h"
#include "platform/wayland/seat.h"

struct wl_callback;

namespace kel::platform::wayland {

class Output;
class WaylandConnection;

class WaylandWindow final : public NativeWindow, private SurfaceOwner {
 public:
  // `screen` is the window's picture in the outputs' device pixels.
  WaylandWindow(std::shared_ptr<WaylandConnection> connection, PixelRect screen,
                NativeHandle handle, WindowEvents& events);
  ~WaylandWindow() override;

  NativeHandle Handle() const override { return handle_; }
  void Move(PixelRect) override {}
  void Show() override;
  void Hide() override;
  void MakeTopmost() override {}  // the overlay layer is above everything already
  bool BecomeChildOf(NativeHandle) override { return false; }
  // The picture the program draws in: memory mapped whole at once, since it is written whole
  // at once (the desktop's copy goes straight into it).
  SharedPixels LendBuffer(PixelSize size) override;
  void Present(PixelView image, std::span<const PixelRect> damaged) override;
  void SetPointerShape(PointerShape) override {}

  // From the platform.
  void OutputReady(const Output& output);
  void OutputGone(const Output& output);
  // Input on one of this window's surfaces: queued, and where it happened in the picture.
  // Nothing when the surface is not this window's.
  std::optional<PixelPoint> Input(const InputEvent& event);
  // Input the seat's devices gave none of our surfaces: queued as a key, which ends the run.
  void UnseenInput();
  // Whether a surface of this window is on the screen, where the pointer moves over it.
  bool OnTheScreen() const;
  // The outputs reach further right or down than the picture did: it grows to take them in.
  void Grow(PixelRect screen);
  // The session asked us to quit.
  void ReportGone();
  // Hands the program one queued event; false when none is queued. It may delete this window.
  bool DeliverOne();

 private:
  struct Queued {
    enum class Kind { Input, Exposed, Resized, Gone } kind;
    InputEvent input;
    PixelPoint at;
    PixelRect area;
  };
  // A surface closed while its output still exists ends the run; one closed because its output
  // went is dropped. Which it was is known once the compositor has answered a sync after it.
  struct ClosedCheck {
    WaylandWindow* window;
    std::uint32_t outputName;
    wl_callback* callback;
  };

  void SurfaceConfigured(OutputSurface& surface) override;
  void SurfaceWaiting(OutputSurface& surface, PixelRect area) override;
  void SurfaceClosed(OutputSurface& surface) override;
  static void OnClosedChecked(void* data, wl_callback* callback, std::uint32_t);
  void Cover(const Output& output);
  PixelRect AreaOf(const Output& output) const;

  std::shared_ptr<WaylandConnection> connection_;
  PixelRect screen_;
  NativeHandle handle_;
  WindowEvents& events_;
  bool shown_ = false;
  bool presented_ = false;
  bool goneQueued_ = false;
  bool goneReported_ = false;
  std::vector<std::unique_ptr<OutputSurface>> surfaces_;
  std::vector<std::unique_ptr<ClosedCheck>> closedChecks_;
  std::deque<Queued> queue_;
};

}  // namespace kel::platform::wayland
