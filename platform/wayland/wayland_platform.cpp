#include "platform/wayland/wayland_platform.h"

#include <algorithm>
#include <utility>

#include "platform/classic_colours.h"
#include "platform/damage.h"
#include "platform/folders.h"
#include "platform/portal/desktop_portal.h"
#include "platform/posix/clock.h"
#include "platform/posix/termination.h"
#include "platform/posix/whole_pages.h"
#include "platform/shared_pixels.h"
#include "platform/wayland/layout.h"
#include "platform/wayland/output.h"
#include "platform/wayland/screencopy.h"
#include "platform/wayland/wayland_window.h"
#include "platform/wayland/x_servers.h"

namespace kel::platform::wayland {

namespace {

// How long the desktop's picture may hold up the first frame. The compositor copies in a frame
// or two: one that has not answered by then is stuck, and its desktop stays black.
constexpr std::int64_t kCompositorCopyMs = 500;

}  // namespace

std::unique_ptr<WaylandPlatform> WaylandPlatform::Create(std::unique_ptr<Multimedia> media,
                                                         WaylandOptions options,
                                                         std::string& whyNot) {
  auto platform =
      std::unique_ptr<WaylandPlatform>(new WaylandPlatform(std::move(media), std::move(options)));
  platform->connection_ = WaylandConnection::Open(*platform, whyNot);
  if (!platform->connection_) return nullptr;
  platform->connection_->Watch(platform.get());
  posix::CatchTermination();
  return platform;
}

WaylandPlatform::WaylandPlatform(std::unique_ptr<Multimedia> media, WaylandOptions options)
    : media_(std::move(media)), options_(std::move(options)) {}

WaylandPlatform::~WaylandPlatform() {
  if (connection_) {
    connection_->Watch(nullptr);
    connection_->Flush();
  }
}

PixelRect WaylandPlatform::Screen() {
  if (screen_) return *screen_;
  std::vector<PixelRect> rects;
  for (const auto& output : connection_->outputs()) {
    if (output->ready()) rects.push_back(DeviceRect(output->Geometry()));
  }
  screen_ = BoundingBox(rects).value_or(PixelRect{});
  return *screen_;
}

PixelSize WaylandPlatform::ScreenSize() {
  const PixelRect screen = Screen();
  return {screen.width, screen.height};
}

Monitor WaylandPlatform::PrimaryMonitor() {
  // Wayland names no primary output, and only the full-screen run lives here (the dialog runs
  // on the X side): the whole screen, as the design draws it.
  const PixelSize screen = ScreenSize();
  return {{0, 0, screen.width, screen.height}, 1};
}

SharedPixels WaylandPlatform::CopyDesktop(PixelRect area, const SharedPixels& into) {
  if (area.Empty()) return {};
  SharedPixels copy = PixelsOfSize(into, {area.width, area.height});
  if (!copy) return {};
  const PixelTarget target{copy.pixels.get(), copy.width, copy.height, copy.stride};
  if (options_.compositorCopies && connection_->globals().screencopy != nullptr) {
    const PixelRect screen = Screen();
    std::vector<OutputArea> outputs;
    for (const auto& output : connection_->outputs()) {
      if (!output->ready()) continue;
      const PixelRect device = DeviceRect(output->Geometry());
      outputs.push_back(
          {output.get(), {device.x - screen.x, device.y - screen.y, device.width, device.height}});
    }
    const CaptureCount count = CaptureOutputs(*connection_, outputs, area, target,
                                              posix::SteadyMilliseconds() + kCompositorCopyMs);
    // A compositor too slow to copy would be slower still through the portal.
    if (count.copied > 0 || count.unfinished > 0) return copy;
  }
  // No copy from the compositor: the portal's picture of the whole desktop, else the black the
  // copy started as.
  portal::ScreenshotThroughPortal(target, portal::kScreenshotWaitMs);
  return copy;
}

SharedPixels WaylandPlatform::CopyOfPixels(const SharedPixels& pixels) {
  if (SharedPixels copy = CopiedPixels(pixels, posix::PixelsForWholeWrite)) return copy;
  return CopiedPixels(pixels);
}

std::unique_ptr<NativeWindow> WaylandPlatform::CreateNativeWindow(const WindowSpec& spec,
                                                                  WindowEvents& events) {
  // Only the full-screen run lives here; the dialog and the preview are the X11 port's.
  if (spec.role != WindowRole::FullScreenDisplay) return nullptr;
  auto window = std::make_unique<WaylandWindow>(connection_, Screen(), ++lastHandle_, events);
  if (std::exchange(unseenInputWaiting_, false)) window->UnseenInput();
  return window;
}

bool WaylandPlatform::XServerRuns() {
  if (!xServerRuns_) xServerRuns_ = AnXServerRuns();
  return *xServerRuns_;
}

bool WaylandPlatform::TopLevelWindowExists(std::string_view title) {
  return options_.topLevelWindowExists && XServerRuns() && options_.topLevelWindowExists(title);
}

bool WaylandPlatform::ClaimSettingsDialog(DialogClaim how) {
  // Without an X server there is no settings dialog, nor anyone claiming one.
  return !options_.claimSettingsDialog || !XServerRuns() || options_.claimSettingsDialog(how);
}

std::optional<Pixel> WaylandPlatform::SystemColour(int index) {
  return ClassicSystemColour(index);
}

int WaylandPlatform::ShowCursor(bool show) {
  cursorCount_ += show ? 1 : -1;
  for (const auto& seat : connection_->seats()) seat->ApplyPointerVisibility();
  connection_->Flush();
  return cursorCount_;
}

void WaylandPlatform::ReArmScreenSaver() {
  // The idle daemon that started the run (swayidle, hypridle) keeps its own timer and starts
  // counting again on the user's next idle stretch: there is nothing to switch back on.
}

std::int64_t WaylandPlatform::NowMs() {
  return posix::SteadyMilliseconds();
}

double WaylandPlatform::SecondsSinceMidnight() {
  return posix::LocalSecondsSinceMidnight();
}

std::filesystem::path WaylandPlatform::ProgramFolder() {
  return DefaultProgramFolder();
}

std::filesystem::path WaylandPlatform::UserSettingsFolder() {
  return DefaultUserSettingsFolder();
}

void WaylandPlatform::OutputReady(Output& output) {
  if (screen_ && !screen_->Empty()) {
    // An output beyond the right or bottom edge widens the march's picture; one left of or
    // above its origin shows black there, since the march cannot move under the skeletons.
    const PixelRect device = DeviceRect(output.Geometry());
    const PixelRect grown{screen_->x, screen_->y,
                          std::max(screen_->width, device.x + device.width - screen_->x),
                          std::max(screen_->height, device.y + device.height - screen_->y)};
    if (grown != *screen_) {
      screen_ = grown;
      for (WaylandWindow* window : connection_->windows()) window->Grow(grown);
    }
  }
  for (WaylandWindow* window : connection_->windows()) window->OutputReady(output);
}

void WaylandPlatform::OutputGone(Output& output) {
  for (WaylandWindow* window : connection_->windows()) window->OutputGone(output);
}

void WaylandPlatform::Input(const InputEvent& event) {
  for (WaylandWindow* window : connection_->windows()) {
    const std::optional<PixelPoint> at = window->Input(event);
    if (!at) continue;
    // Where the pointer is, in the picture's pixels, as far as our surfaces see it.
    if (event.kind != InputEvent::Kind::KeyDown && event.kind != InputEvent::Kind::KeyUp) {
      pointer_ = at;
    }
    return;
  }
}

void WaylandPlatform::UnseenInput(const Seat& seat) {
  // A key of a keyboard that came during the run, which none of our surfaces heard of (the seat
  // says when that may be). It ends the run as a key does, unless it may have been the pointer
  // moving over other windows before ours were on the screen, which ends no run.
  const std::vector<WaylandWindow*>& windows = connection_->windows();
  if (seat.HasPointer() &&
      std::none_of(windows.begin(), windows.end(), [](auto* w) { return w->OnTheScreen(); })) {
    return;
  }
  if (windows.empty()) {
    unseenInputWaiting_ = true;
    return;
  }
  windows.front()->UnseenInput();
}

bool WaylandPlatform::DeliverQueued() {
  // A delivery may delete the window, so the list is read afresh each time.
  for (WaylandWindow* window : connection_->windows()) {
    if (window->DeliverOne()) return true;
  }
  return false;
}

void WaylandPlatform::ReportAllGone() {
  for (WaylandWindow* window : connection_->windows()) window->ReportGone();
}

void WaylandPlatform::EndOnLostCompositor() {
  // It took our surfaces with it. As on X11, where the server's end ends the program with a
  // failure, this is no ordinary end of the run.
  displayLost_ = connection_->WhyBroken();
  ReportAllGone();
}

void WaylandPlatform::RunEventLoop(LoopClient& client) {
  while (!client.Ended()) {
    // Asked on every pass, as it costs nothing: a loop whose timers are always due (a step
    // slower than its interval) never waits, and must still end on the signal.
    if (posix::TakeTerminationRequest()) {
      ReportAllGone();
      continue;
    }
    // Input next, so a key press ends the run before another step is drawn.
    if (DeliverQueued()) continue;
    if (connection_->broken() && !displayLost_) {
      EndOnLostCompositor();
      continue;
    }
    const std::int64_t now = NowMs();
    const std::optional<std::int64_t> deadline = client.NextDeadline();
    if (deadline && *deadline <= now) {
      client.RunDueTimers(now);
      continue;
    }
    connection_->Wait(deadline ? std::optional(*deadline - now) : std::nullopt,
                      posix::TerminationDescriptor());
  }
  connection_->Flush();
}

}  // namespace kel::platform::wayland
