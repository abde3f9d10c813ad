#include "platform/wayland/wayland_window.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/damage.h"
#include "platform/posix/clock.h"
#include "platform/posix/whole_pages.h"
#include "platform/wayland/layout.h"
#include "platform/wayland/output.h"
#include "platform/wayland/wayland_connection.h"

namespace kel::platform::wayland {

namespace {

// How long Show waits for the compositor to size the surfaces, so that the first picture goes
// out whole instead of after another trip through the loop.
constexpr std::int64_t kConfigureWaitMs = 100;

}  // namespace

WaylandWindow::WaylandWindow(std::shared_ptr<WaylandConnection> connection, PixelRect screen,
                             NativeHandle handle, WindowEvents& events)
    : connection_(std::move(connection)), screen_(screen), handle_(handle), events_(events) {
  connection_->Register(this);
  // The surfaces exist from the start, so the compositor sizes them while the program gets the
  // desktop's picture; they show nothing before the first Present.
  for (const auto& output : connection_->outputs()) {
    if (output->ready()) Cover(*output);
  }
  connection_->Flush();
}

WaylandWindow::~WaylandWindow() {
  connection_->Unregister(this);
  for (const auto& check : closedChecks_) wl_callback_destroy(check->callback);
  surfaces_.clear();
  connection_->Flush();
}

PixelRect WaylandWindow::AreaOf(const Output& output) const {
  const PixelRect device = DeviceRect(output.Geometry());
  return {device.x - screen_.x, device.y - screen_.y, device.width, device.height};
}

void WaylandWindow::Cover(const Output& output) {
  surfaces_.push_back(std::make_unique<OutputSurface>(*connection_, output, AreaOf(output),
                                                      static_cast<SurfaceOwner&>(*this)));
}

void WaylandWindow::Show() {
  if (shown_) return;
  shown_ = true;
  if (surfaces_.empty()) {
    for (const auto& output : connection_->outputs()) {
      if (output->ready()) Cover(*output);
    }
  }
  connection_->DispatchUntil(
      [this] {
        return std::all_of(surfaces_.begin(), surfaces_.end(), [](const auto& surface) {
          return surface->configured() || surface->closed();
        });
      },
      posix::SteadyMilliseconds() + kConfigureWaitMs);
}

void WaylandWindow::Hide() {
  shown_ = false;
  presented_ = false;
  surfaces_.clear();
  connection_->Flush();
}

SharedPixels WaylandWindow::LendBuffer(PixelSize size) {
  return posix::PixelsForWholeWrite(size);
}

void WaylandWindow::Present(PixelView image, std::span<const PixelRect> damaged) {
  if (!shown_ || damaged.empty()) return;
  presented_ = true;
  for (const auto& surface : surfaces_) surface->Present(image, damaged);
  // Out at once: the program may have more to do before the loop sleeps again.
  connection_->Flush();
}

void WaylandWindow::OutputReady(const Output& output) {
  const auto existing = std::find_if(surfaces_.begin(), surfaces_.end(), [&](const auto& surface) {
    return surface->outputName() == output.globalName();
  });
  if (existing != surfaces_.end()) {
    (*existing)->MoveTo(output, AreaOf(output));
  } else if (shown_) {
    // A new output during the run: covered too, showing its part of the picture (black where
    // it lies beyond).
    Cover(output);
  }
}

void WaylandWindow::OutputGone(const Output& output) {
  std::erase_if(surfaces_,
                [&](const auto& surface) { return surface->outputName() == output.globalName(); });
}

std::optional<PixelPoint> WaylandWindow::Input(const InputEvent& event) {
  const auto surface = std::find_if(surfaces_.begin(), surfaces_.end(),
                                    [&](const auto& s) { return s->surface() == event.surface; });
  if (surface == surfaces_.end()) return std::nullopt;
  const PixelPoint at = (*surface)->ToPicture(event.x, event.y);
  queue_.push_back({Queued::Kind::Input, event, at, {}});
  return at;
}

void WaylandWindow::UnseenInput() {
  InputEvent key;
  key.kind = InputEvent::Kind::KeyDown;  // a key without a name, as evdev_keys gives unknown ones
  queue_.push_back({Queued::Kind::Input, key, {}, {}});
}

bool WaylandWindow::OnTheScreen() const {
  return std::any_of(surfaces_.begin(), surfaces_.end(),
                     [](const auto& surface) { return surface->mapped(); });
}

void WaylandWindow::Grow(PixelRect screen) {
  screen_ = screen;
  queue_.push_back({Queued::Kind::Resized, {}, {}, {0, 0, screen.width, screen.height}});
}

void WaylandWindow::ReportGone() {
  if (goneQueued_) return;
  goneQueued_ = true;
  queue_.push_back({Queued::Kind::Gone, {}, {}, {}});
}

void WaylandWindow::SurfaceConfigured(OutputSurface& surface) {
  // Sized again after pictures went out: the program draws the output's part anew.
  if (!presented_) return;
  const PixelRect area = Intersect(surface.area(), {0, 0, screen_.width, screen_.height});
  if (!area.Empty()) queue_.push_back({Queued::Kind::Exposed, {}, {}, area});
}

void WaylandWindow::SurfaceWaiting(OutputSurface&, PixelRect area) {
  // The program presents it again from its picture, which is current by then.
  area = Intersect(area, {0, 0, screen_.width, screen_.height});
  if (!area.Empty()) queue_.push_back({Queued::Kind::Exposed, {}, {}, area});
}

void WaylandWindow::SurfaceClosed(OutputSurface& surface) {
  auto check = std::make_unique<ClosedCheck>(
      ClosedCheck{this, surface.outputName(), wl_display_sync(connection_->display())});
  static const wl_callback_listener listener = {.done = &WaylandWindow::OnClosedChecked};
  wl_callback_add_listener(check->callback, &listener, check.get());
  closedChecks_.push_back(std::move(check));
}

void WaylandWindow::OnClosedChecked(void* data, wl_callback* callback, std::uint32_t) {
  auto* check = static_cast<ClosedCheck*>(data);
  WaylandWindow& window = *check->window;
  const std::uint32_t outputName = check->outputName;
  wl_callback_destroy(callback);
  std::erase_if(window.closedChecks_, [check](const auto& c) { return c.get() == check; });
  if (window.connection_->OutputFor(outputName) != nullptr) {
    // Closed by the compositor while its output remains: the run is over, as when the
    // display's window is destroyed.
    window.ReportGone();
    return;
  }
  std::erase_if(window.surfaces_,
                [&](const auto& surface) { return surface->outputName() == outputName; });
}

bool WaylandWindow::DeliverOne() {
  if (queue_.empty()) return false;
  const Queued queued = queue_.front();
  queue_.pop_front();
  switch (queued.kind) {
    case Queued::Kind::Input: {
      const InputEvent& input = queued.input;
      const PixelPoint at = queued.at;
      switch (input.kind) {
        case InputEvent::Kind::KeyDown:
          events_.KeyDown(input.keyCode, input.shift);
          break;
        case InputEvent::Kind::KeyUp:
          events_.KeyUp(input.keyCode, input.shift);
          break;
        case InputEvent::Kind::MouseDown:
          events_.MouseDown(input.button, input.shift, at.x, at.y);
          break;
        case InputEvent::Kind::MouseUp:
          events_.MouseUp(input.button, input.shift, at.x, at.y);
          break;
        case InputEvent::Kind::MouseMove:
          events_.MouseMove(input.buttons, input.shift, at.x, at.y);
          break;
      }
      break;
    }
    case Queued::Kind::Exposed:
      events_.Exposed(queued.area);
      break;
    case Queued::Kind::Resized:
      events_.Resized({queued.area.width, queued.area.height});
      break;
    case Queued::Kind::Gone:
      if (goneReported_) break;
      goneReported_ = true;
      queue_.clear();
      surfaces_.clear();
      connection_->Flush();
      events_.Destroyed();  // may delete this window: nothing may follow
      break;
  }
  return true;
}

}  // namespace kel::platform::wayland
