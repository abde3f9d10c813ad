#include "platform/x11/x11_platform.h"

#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>

#include "platform/classic_colours.h"
#include "platform/damage.h"
#include "platform/desktop_sources.h"
#include "platform/folders.h"
#include "platform/posix/clock.h"
#include "platform/posix/termination.h"
#include "platform/posix/whole_pages.h"
#include "platform/shared_pixels.h"
#include "platform/x11/bands.h"
#include "platform/x11/chooser_process.h"
#include "platform/x11/desktop_pictures.h"
#include "platform/x11/dialog_claim.h"
#include "platform/x11/error_trap.h"
#include "platform/x11/frame_extents.h"
#include "platform/x11/monitors.h"
#include "platform/x11/screen_image.h"
#include "platform/x11/text/freetype_font.h"
#include "platform/x11/window_at_point.h"
#include "platform/x11/window_titles.h"
#include "platform/x11/x11_window.h"
#include "platform/x11/xwayland_desktop.h"
#include "platform/x11/zoom_outline.h"

namespace kel::platform::x11 {

namespace {

bool HasXFixes(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  return XFixesQueryExtension(display, &eventBase, &errorBase);
}

}  // namespace

X11Platform::X11Platform(std::shared_ptr<Connection> connection, std::unique_ptr<Multimedia> media)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      media_(std::move(media)),
      canHidePointer_(HasXFixes(display_)) {
  posix::CatchTermination();
}

X11Platform::~X11Platform() {
  // The server shows the pointer again when we disconnect; say so explicitly all the same.
  if (cursorCount_ < 0 && canHidePointer_) XFixesShowCursor(display_, connection_->root());
  XFlush(display_);
}

PixelSize X11Platform::ScreenSize() {
  // The root window spans every monitor.
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, connection_->root(), &attributes)) {
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
  }
  return {attributes.width, attributes.height};
}

Monitor X11Platform::PrimaryMonitor() {
  return {PrimaryMonitorArea(display_, connection_->root(), ScreenSize()), DesktopScale(display_)};
}

SharedPixels X11Platform::CopyDesktop(PixelRect area, const SharedPixels& into) {
  if (area.Empty()) return {};
  SharedPixels copy = PixelsOfSize(into, {area.width, area.height});
  if (!copy) return {};
  const PixelSize screen = ScreenSize();
  const bool onScreen = Intersect(area, {0, 0, screen.width, screen.height}) == area;
  // A window's buffer is filled through the band the window shows it with: the server maps
  // those few pages once for both.
  const PixelTarget target{copy.pixels.get(), copy.width, copy.height, copy.stride};
  if (UnderWaylandSession() && ReadDesktopThroughPortal(area, screen, target)) return copy;
  X11Window* lender = onScreen ? connection_->WindowLending(copy.pixels.get()) : nullptr;
  if (!lender || !lender->ReadIntoBuffer(connection_->root(), area)) {
    ReadDesktop(area, target);
  }
  return copy;
}

SharedPixels X11Platform::CopyHostedDesktop(NativeHandle host, PixelSize size,
                                            const SharedPixels& into) {
  if (size.width <= 0 || size.height <= 0) return {};
  SharedPixels copy = PixelsOfSize(into, size);
  if (!copy) return {};
  const PixelTarget target{copy.pixels.get(), copy.width, copy.height, copy.stride};
  X11Window* lender = connection_->WindowLending(copy.pixels.get());
  const DrawableReader read = [&](Drawable source, PixelRect area, PixelTarget part) {
    // A window's whole buffer is read through the band the window shows it with.
    const bool wholeBuffer =
        part.pixels == target.pixels && PixelSize{area.width, area.height} == size;
    if (wholeBuffer && lender && lender->ReadIntoBuffer(source, area)) return true;
    return ReadInBandsOfOurOwn(source, area, part);
  };
  const Window window = host == 0 ? connection_->root() : static_cast<Window>(host);
  const PixelPoint origin = OriginOnScreen(*connection_, window);
  const std::vector<std::unique_ptr<DesktopSource>> sources =
      HostedDesktopSources(*connection_, window, read);
  std::vector<DesktopSource*> order;
  for (const auto& source : sources) order.push_back(source.get());
  ShowDesktopFrom(order, {origin.x, origin.y, size.width, size.height}, ScreenSize(), target);
  return copy;
}

SharedPixels X11Platform::CopyOfPixels(const SharedPixels& pixels) {
  if (SharedPixels copy = CopiedPixels(pixels, posix::PixelsForWholeWrite)) return copy;
  return CopiedPixels(pixels);
}

void X11Platform::ReadDesktop(PixelRect area, PixelTarget target) {
  const int width = std::min(area.width, target.width);
  const int height = std::min(area.height, target.height);
  if (width <= 0 || height <= 0) return;
  const PixelSize screen = ScreenSize();
  const PixelRect visible =
      Intersect({area.x, area.y, width, height}, {0, 0, screen.width, screen.height});
  // The target is black already where the screen does not reach; so it is where it cannot be
  // read.
  const auto blacken = [&](const PixelRect& part) {
    for (int y = part.y; y < part.y + part.height; ++y) {
      std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + part.x,
                  part.width, Pixel{0});
    }
  };
  if (visible.Empty()) return;
  const PixelRect read{visible.x - area.x, visible.y - area.y, visible.width, visible.height};
  if (!ReadInBandsOfOurOwn(
          connection_->root(), visible,
          {target.pixels + static_cast<std::ptrdiff_t>(read.y) * target.stride + read.x,
           visible.width, visible.height, target.stride})) {
    blacken(read);
  }
}

bool X11Platform::ReadInBandsOfOurOwn(Drawable source, PixelRect area, PixelTarget target) {
  ScreenImage band(display_, connection_->visual(), connection_->depth(),
                   {area.width, BandRows({area.width, area.height})});
  return ReadInBands(band, source, area, target);
}

std::unique_ptr<NativeWindow> X11Platform::CreateNativeWindow(const WindowSpec& spec,
                                                              WindowEvents& events) {
  return std::make_unique<X11Window>(connection_, spec, events);
}

bool X11Platform::TopLevelWindowExists(std::string_view title) {
  return TopLevelTitled(*connection_, title);
}

bool X11Platform::ClaimSettingsDialog(DialogClaim how) {
  return x11::ClaimSettingsDialog(*connection_, how);
}

std::optional<PixelRect> X11Platform::WindowRect(NativeHandle handle) {
  if (handle == 0 || handle > 0x1FFFFFFF) return std::nullopt;  // X ids have 29 bits
  const auto window = static_cast<Window>(handle);
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || trap.Failed()) return std::nullopt;
  int x = 0;
  int y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display_, window, connection_->root(), 0, 0, &x, &y, &child) ||
      trap.Failed()) {
    return std::nullopt;
  }
  const int border = attributes.border_width;
  const PixelRect own{x - border, y - border, attributes.width + 2 * border,
                      attributes.height + 2 * border};
  // A managed window's rectangle is its frame's, title bar included.
  return WithFrame(*connection_, window, own);
}

std::optional<PixelPoint> X11Platform::PointerPosition() {
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  if (PointerAnswerHolds()) return pointer_->at;
  pointer_.reset();
  // False: the pointer is on another screen of the display, so not on ours.
  if (!XQueryPointer(display_, connection_->root(), &root, &child, &rootX, &rootY, &x, &y, &mask)) {
    return std::nullopt;
  }
  pointer_ = PointerAnswer{{rootX, rootY}, child, AskingNow()};
  return pointer_->at;
}

bool X11Platform::StillHolds(const Asked& asked) const {
  return asked.loopPass == loopPass_ && asked.nextRequest == NextRequest(display_);
}

WindowAtPoint X11Platform::WindowAt(PixelPoint screenPoint) {
  if (windowAt_ && windowAt_->at == screenPoint && StillHolds(windowAt_->asked)) {
    return windowAt_->found;
  }
  const WindowAtPoint found = FindWindowAt(screenPoint);
  windowAt_ = WindowAnswer{screenPoint, found, AskingNow()};
  return found;
}

WindowAtPoint X11Platform::FindWindowAt(PixelPoint screenPoint) {
  const Window rootChild = PointerAnswerHolds() && pointer_->at == screenPoint
                               ? pointer_->rootChild
                               : FrameAt(*connection_, screenPoint);
  if (rootChild == None) return {};
  // Each is known without asking the server again, as long as nothing has changed.
  if (const Window ours = connection_->OurWindowIn(rootChild)) {
    const PixelPoint origin = connection_->ClientOrigin(ours);
    return {WindowAtPoint::Kind::Ours, ours, {screenPoint.x - origin.x, screenPoint.y - origin.y}};
  }
  return {WindowAtPoint::Kind::Foreign, connection_->ForeignClientIn(rootChild), {}};
}

std::unique_ptr<NativeFont> X11Platform::OpenFont(const FontSpec& spec) {
  if (!fonts_) fonts_ = StartFontLibrary();
  return OpenFreeTypeFont(fonts_, spec);
}

std::optional<Pixel> X11Platform::SystemColour(int index) {
  return ClassicSystemColour(index);
}

std::optional<Pixel> X11Platform::ChooseColour(const ColourChooserRequest& request) {
  const std::optional<std::string> answer =
      RunChooser(*connection_, *this, InnermostLoop(), ColourChooserArguments(request));
  return answer ? ParseChosenColour(*answer) : std::nullopt;
}

std::optional<std::string> X11Platform::ChooseOpenFile(const OpenFileRequest& request) {
  std::optional<std::string> path =
      RunChooser(*connection_, *this, InnermostLoop(), OpenFileChooserArguments(request));
  if (!path || path->empty() || path->front() != '/') return std::nullopt;
  return path;
}

void X11Platform::OpenAddress(std::string_view address) {
  addressOpeners_.ReapFinished();
  if (address.empty()) return;
  // The address is one argument of its own: no shell ever reads it.
  if (const std::optional<pid_t> child = StartProgram("xdg-open", {std::string(address)})) {
    addressOpeners_.Add(*child);
  }
}

void X11Platform::AnimateZoom(PixelRect from, PixelRect to) {
  AnimateZoomOutline(*connection_, from, to);
}

int X11Platform::ShowCursor(bool show) {
  const bool wasVisible = cursorCount_ >= 0;
  cursorCount_ += show ? 1 : -1;
  const bool visible = cursorCount_ >= 0;
  if (canHidePointer_ && visible != wasVisible) {
    if (visible) {
      XFixesShowCursor(display_, connection_->root());
    } else {
      XFixesHideCursor(display_, connection_->root());
    }
    XFlush(display_);
  }
  return cursorCount_;
}

void X11Platform::ReArmScreenSaver() {
  // X has no switch that marks the screen saver as enabled the way the system one does: the
  // server's own saver is always armed unless its timeout is zero, which is the user's
  // setting and not ours to change. Restarting its idle countdown is the closest meaning.
  XResetScreenSaver(display_);
  XFlush(display_);
}

std::int64_t X11Platform::NowMs() {
  return posix::SteadyMilliseconds();
}

double X11Platform::SecondsSinceMidnight() {
  return posix::LocalSecondsSinceMidnight();
}

std::filesystem::path X11Platform::ProgramFolder() {
  return DefaultProgramFolder();
}

std::filesystem::path X11Platform::UserSettingsFolder() {
  return DefaultUserSettingsFolder();
}

LoopClient* X11Platform::InnermostLoop() const {
  return runningLoops_.empty() ? nullptr : runningLoops_.back();
}

void X11Platform::RunEventLoop(LoopClient& client) {
  runningLoops_.push_back(&client);
  struct Leaving {
    std::vector<LoopClient*>& loops;
    ~Leaving() { loops.pop_back(); }
  } leaving{runningLoops_};
  // Between timer ticks the loop sleeps in poll; it reads the socket and the signal pipe only
  // when poll says they have something, so a quiet tick costs no other system call.
  // Whether the loop has read the connection since it last ran the timers.
  bool readSinceTimers = true;
  while (!client.Ended()) {
    ++loopPass_;
    // A termination request ends the run before anything else, however much the server sends.
    if (posix::TakeTerminationRequest()) {
      connection_->ReportAllGone();
      continue;
    }
    // Keys pressed during start-up first, then the rest of the input, so a key press ends the
    // run before another step is drawn.
    if (connection_->DeliverHeldInput()) continue;
    if (XEventsQueued(display_, QueuedAlready) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      // A handler may draw into a window's buffer: not while the server still reads it.
      if (event.type != connection_->shmCompletionEvent()) connection_->AwaitPresented();
      // The input method takes the key presses it composes with.
      if (!XFilterEvent(&event, None)) connection_->Dispatch(event);
      continue;
    }
    if (!addressOpeners_.Empty()) addressOpeners_.ReapFinished();
    if (connection_->DeliverGoneReports()) continue;
    const std::int64_t now = NowMs();
    const std::optional<std::int64_t> deadline = client.NextDeadline();
    if (deadline && *deadline <= now) {
      // Timers due again at once (steps slower than their interval, each waiting for a window
      // that is gone) must not keep the loop from reading what the server sent: the news that
      // the host destroyed the window ends the run.
      if (!readSinceTimers) {
        readSinceTimers = true;
        if (XEventsQueued(display_, QueuedAfterReading) > 0) continue;
      }
      readSinceTimers = false;
      connection_->AwaitPresented();
      client.RunDueTimers(now);
      continue;
    }
    WaitForInput(deadline ? std::optional(*deadline - now) : std::nullopt);
    readSinceTimers = true;
  }
  XFlush(display_);
}

bool X11Platform::WaitForInput(std::optional<std::int64_t> timeoutMs) {
  // Flushing reads the connection too: a quiet step, which asks nothing of the server here,
  // skips it.
  if (NextRequest(display_) != flushedBefore_) {
    XFlush(display_);
    flushedBefore_ = NextRequest(display_);
  }
  // Flushing may have read what the server sent meanwhile.
  if (XEventsQueued(display_, QueuedAlready) > 0) return false;
  pollfd watched[2] = {{ConnectionNumber(display_), POLLIN, 0},
                       {posix::TerminationDescriptor(), POLLIN, 0}};
  const int count = posix::TerminationDescriptor() >= 0 ? 2 : 1;
  const int timeout =
      timeoutMs ? static_cast<int>(std::min<std::int64_t>(*timeoutMs, INT_MAX)) : -1;
  if (poll(watched, count, timeout) <= 0) return false;
  // Reads what arrived; a connection that broke ends the program through Xlib's handler.
  if (watched[0].revents != 0) XEventsQueued(display_, QueuedAfterReading);
  return count == 2 && watched[1].revents != 0;
}

}  // namespace kel::platform::x11
