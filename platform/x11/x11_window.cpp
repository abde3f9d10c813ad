#include "platform/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/damage.h"
#include "platform/picture_bounds.h"
#include "platform/x11/bands.h"
#include "platform/x11/dialog_hints.h"
#include "platform/x11/error_trap.h"
#include "platform/x11/key_codes.h"
#include "platform/x11/window_titles.h"

namespace kel::platform::x11 {

namespace {

constexpr long kInputEvents =
    KeyPressMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

struct HostInfo {
  PixelSize size;
  Visual* visual;
  int depth;
};

// The X id of a foreign window, or nothing when the number cannot be one or names no window.
std::optional<HostInfo> InspectHost(Display* display, NativeHandle handle) {
  if (handle == 0 || handle > 0x1FFFFFFF) return std::nullopt;  // X ids have 29 bits
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  const Status status = XGetWindowAttributes(display, static_cast<Window>(handle), &attributes);
  if (trap.Failed() || status == 0) return std::nullopt;
  return HostInfo{{attributes.width, attributes.height}, attributes.visual, attributes.depth};
}

std::optional<MouseButton> ButtonOf(unsigned button) {
  switch (button) {
    case Button1:
      return MouseButton::Left;
    case Button2:
      return MouseButton::Middle;
    case Button3:
      return MouseButton::Right;
    default:
      return std::nullopt;  // wheel steps are not clicks
  }
}

unsigned Dimension(int value) {
  return static_cast<unsigned>(std::max(value, 1));
}

}  // namespace

X11Window::X11Window(std::shared_ptr<Connection> connection, const WindowSpec& spec,
                     WindowEvents& events)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      events_(events),
      role_(spec.role),
      takesInput_(spec.takesInput),
      visual_(connection_->visual()),
      depth_(connection_->depth()) {
  if (role_ != WindowRole::Embedded) {
    Create(spec, connection_->root(), spec.placement);
    return;
  }
  // Host 0 is the root window (module mode's -root).
  const NativeHandle parent = spec.parent == 0 ? connection_->root() : spec.parent;
  const std::optional<HostInfo> host = InspectHost(display_, parent);
  if (!host) {
    // Nowhere to live: a hidden window that reports itself gone once the loop runs.
    Create(spec, connection_->root(), {0, 0, 1, 1});
    connection_->ReportGoneLater(this);
    return;
  }
  // Drawn in the host's own pixel format, so a host with a non-default visual works too.
  visual_ = host->visual;
  depth_ = host->depth;
  const PixelSize size = PictureSizeIn(host->size);
  Create(spec, static_cast<Window>(parent), {0, 0, size.width, size.height});
  if (!LiveIn(static_cast<Window>(parent))) connection_->ReportGoneLater(this);
}

X11Window::~X11Window() {
  ReleaseInput();
  connection_->Unregister(this);
  if (host_ != 0) XSelectInput(display_, host_, NoEventMask);
  if (!windowDestroyed_) XDestroyWindow(display_, window_);
  image_.reset();
  band_.reset();
  if (putGc_ != nullptr) {
    XFreeGC(presenting_, putGc_);
    XFlush(presenting_);
  }
  XFlush(display_);
}

void X11Window::Create(const WindowSpec& spec, Window parent, PixelRect placement) {
  XSetWindowAttributes attributes{};
  unsigned long mask = CWEventMask | CWOverrideRedirect;
  attributes.override_redirect = role_ != WindowRole::Dialog;
  attributes.event_mask = StructureNotifyMask | ExposureMask | (takesInput_ ? kInputEvents : 0);
  if (role_ == WindowRole::FullScreenDisplay) {
    // No background: until the first picture arrives the screen keeps showing the desktop.
    attributes.background_pixmap = None;
    mask |= CWBackPixmap;
  } else {
    attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    attributes.border_pixel = 0;
    mask |= CWBackPixel | CWBorderPixel;
  }
  {
    ErrorTrap trap(display_);
    window_ = XCreateWindow(display_, parent, placement.x, placement.y, Dimension(placement.width),
                            Dimension(placement.height), 0, CopyFromParent, InputOutput,
                            CopyFromParent, mask, &attributes);
    if (trap.Failed()) {
      // The parent vanished between the check and the creation.
      visual_ = connection_->visual();
      depth_ = connection_->depth();
      window_ = XCreateWindow(display_, connection_->root(), 0, 0, 1, 1, 0, CopyFromParent,
                              InputOutput, CopyFromParent, mask, &attributes);
      connection_->ReportGoneLater(this);
    }
  }
  connection_->Register(window_, this);
  SetTitle(*connection_, window_, spec.title);
  if (role_ == WindowRole::Dialog) {
    AskForDialogFrame(*connection_, window_, placement);
    dialog_ = std::make_unique<DialogBehaviour>(*connection_, window_);
    XSelectInput(display_, window_, attributes.event_mask | dialog_->EventMask());
  }
}

void X11Window::PrepareToPut() {
  if (putGc_ != nullptr) return;
  presenting_ = connection_->presenting();
  // The window was made on the main connection: the server must know it before a request on
  // the other one names it.
  if (presenting_ != display_) XSync(display_, False);
  XGCValues values{};
  values.graphics_exposures = False;
  putGc_ = XCreateGC(presenting_, window_, GCGraphicsExposures, &values);
}

bool X11Window::LiveIn(Window host) {
  ErrorTrap trap(display_);
  XSelectInput(display_, host, StructureNotifyMask);
  if (trap.Failed()) return false;
  host_ = host;
  connection_->RegisterHost(host, this);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, host, &attributes)) {
    hostSize_ = PictureSizeIn({attributes.width, attributes.height});
  }
  return !trap.Failed();
}

PixelSize X11Window::PictureSizeIn(PixelSize host) const {
  XWindowAttributes root{};
  const PixelSize screen = XGetWindowAttributes(display_, connection_->root(), &root)
                               ? PixelSize{root.width, root.height}
                               : PixelSize{};
  return BoundedPictureSize(host, screen);
}

void X11Window::Move(PixelRect placement) {
  if (role_ == WindowRole::Dialog) PinDialogPlacement(display_, window_, placement);
  XMoveResizeWindow(display_, window_, placement.x, placement.y, Dimension(placement.width),
                    Dimension(placement.height));
  XFlush(display_);
}

void X11Window::Show() {
  XMapRaised(display_, window_);
  if (role_ == WindowRole::FullScreenDisplay && takesInput_) TakeInput();
  XFlush(display_);
}

void X11Window::Hide() {
  ReleaseInput();
  XUnmapWindow(display_, window_);
  XFlush(display_);
}

void X11Window::MakeTopmost() {
  XRaiseWindow(display_, window_);
  XFlush(display_);
}

bool X11Window::BecomeChildOf(NativeHandle host) {
  if (!InspectHost(display_, host)) return false;
  {
    ErrorTrap trap(display_);
    XReparentWindow(display_, window_, static_cast<Window>(host), 0, 0);
    if (trap.Failed()) return false;
  }
  if (host_ != 0) {
    XSelectInput(display_, host_, NoEventMask);
    connection_->ForgetHost(this);
    host_ = 0;
  }
  return LiveIn(static_cast<Window>(host));
}

SharedPixels X11Window::LendBuffer(PixelSize size) {
  if (size.width <= 0 || size.height <= 0) return {};
  PrepareToPut();
  auto image = std::make_shared<ScreenImage>(presenting_, visual_, depth_, size);
  // A screen in another pixel format gets copies converted by Present instead.
  if (!image->InProgramLayout()) return {};
  AwaitPresented();
  image_ = image;
  lent_ = true;
  band_.reset();
  // Whoever holds the pixels keeps the image, and the connection it lives on, alive.
  return {
      std::shared_ptr<Pixel>(image->Data(), [keep = ImageKeeper{connection_, image}](Pixel*) {}),
      size.width, size.height, image->StridePixels(), true};  // a fresh segment is zeroes
}

void X11Window::Present(PixelView image, std::span<const PixelRect> damaged) {
  if (damaged.empty() || image.pixels == nullptr) return;
  const std::vector<PixelRect> areas = MergeDamage(damaged);
  // A key pressed during start-up ends the run as soon as the loop runs: a full screen of
  // pixels sent first would only hold that up. Unpainted, the window still shows the desktop.
  // (Looking costs a read of the connection: a step's few rows do not wait for it.)
  const bool fullScreen = std::any_of(areas.begin(), areas.end(), [&](const PixelRect& area) {
    return area.width == image.width && area.height == image.height;
  });
  if (fullScreen && connection_->KeyPressHeldFor(this)) return;
  const PixelSize size{image.width, image.height};
  PrepareToPut();
  const bool inBuffer = lent_ && image_ && image.pixels == image_->Data() && image_->Size() == size;
  if (!inBuffer) {
    // A picture of its own: copied into one of ours, never into the buffer lent out.
    AwaitPresented();
    if (!image_ || image_->Size() != size || lent_) {
      image_ = std::make_shared<ScreenImage>(presenting_, visual_, depth_, size);
      lent_ = false;
    }
  }
  if (inBuffer && band_ && std::none_of(areas.begin(), areas.end(), [&](const PixelRect& area) {
        return GoesInBands(area);
      })) {
    AwaitPresented();
    band_.reset();
  }
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (!inBuffer) image_->Write(image, areas[i]);
    // One completion event for the whole present: one wake-up, not one per rectangle.
    PutArea(image, areas[i], i + 1 == areas.size());
  }
  // No round trip: the completion event says when the buffer may change again.
  XFlush(presenting_);
}

void X11Window::Repaint(PixelRect area) {
  if (!image_) return;
  PutArea({image_->Data(), image_->Size().width, image_->Size().height, image_->StridePixels()},
          area, true);
}

void X11Window::PutArea(PixelView source, PixelRect area, bool notify) {
  // An exposure may reach past a buffer the window has outgrown.
  area = Intersect(area, {0, 0, source.width, source.height});
  if (area.Empty()) return;
  if (GoesInBands(area)) {
    PutInBands(source, area);
    return;
  }
  const unsigned long request = NextRequest(presenting_);
  if (image_->Put(window_, putGc_, area, notify)) awaitedPut_ = request;
}

bool X11Window::GoesInBands(PixelRect area) const {
  // Only the lent buffer holds the program's own pixels, to copy into a band as they are.
  if (!lent_ || !image_ || !image_->Shared()) return false;
  // An area larger than a band would cost the server more fresh pages than the band's own.
  const PixelSize size = image_->Size();
  return static_cast<long long>(area.width) * area.height >
         static_cast<long long>(size.width) * BandRows(size);
}

void X11Window::PutInBands(PixelView source, PixelRect area) {
  ScreenImage& band = Band();
  const int rows = band.Size().height;
  for (int top = area.y; top < area.y + area.height; top += rows) {
    const int height = std::min(rows, area.y + area.height - top);
    // The band may change only once the server has read the last one.
    AwaitPresented();
    const PixelRect inBand{area.x, 0, area.width, height};
    band.Write({source.pixels + static_cast<std::ptrdiff_t>(top) * source.stride, source.width,
                height, source.stride},
               inBand);
    const unsigned long request = NextRequest(presenting_);
    if (band.PutAt(window_, putGc_, inBand, {area.x, top})) awaitedPut_ = request;
  }
}

ScreenImage& X11Window::Band() {
  const PixelSize size = image_->Size();
  if (!band_ || band_->Size().width != size.width) {
    band_ = std::make_unique<ScreenImage>(presenting_, visual_, depth_,
                                          PixelSize{size.width, BandRows(size)});
  }
  return *band_;
}

bool X11Window::Lent(const Pixel* pixels) const {
  return lent_ && image_ && image_->Data() == pixels;
}

bool X11Window::ReadIntoBuffer(Drawable source, PixelRect area) {
  if (!lent_ || !image_ || !image_->Shared() ||
      image_->Size() != PixelSize{area.width, area.height}) {
    return false;
  }
  // Neither the band nor the buffer may change while a put still reads them.
  AwaitPresented();
  return ReadInBands(Band(), source, area,
                     {image_->Data(), area.width, area.height, image_->StridePixels()});
}

void X11Window::AwaitPresented() {
  using namespace std::chrono;
  // A put the server refused (its window gone) never completes: wait a bounded time.
  const auto giveUp = steady_clock::now() + milliseconds(250);
  while (awaitedPut_ && !windowDestroyed_) {
    XEvent event;
    if (XCheckIfEvent(presenting_, &event, &X11Window::IsCompletionFor,
                      reinterpret_cast<XPointer>(this))) {
      NoteCompletion(event);
      continue;
    }
    const auto left = duration_cast<milliseconds>(giveUp - steady_clock::now()).count();
    if (left <= 0) break;
    pollfd connection{ConnectionNumber(presenting_), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left));
    XEventsQueued(presenting_, QueuedAfterReading);
  }
  awaitedPut_.reset();
}

void X11Window::NoteCompletion(const XEvent& event) {
  // The completion of an older put, one waited for in vain earlier, says nothing of the last.
  if (awaitedPut_ && event.xany.serial >= *awaitedPut_) awaitedPut_.reset();
}

Bool X11Window::IsCompletionFor(Display*, XEvent* event, XPointer window) {
  const auto* self = reinterpret_cast<const X11Window*>(window);
  return event->type == self->connection_->presentedEvent() && event->xany.window == self->window_;
}

void X11Window::TakeInput() {
  // Another client (a menu, a previous locker) may hold the grabs for a moment.
  using namespace std::chrono_literals;
  bool keyboard = false;
  bool pointer = false;
  for (int attempt = 0; attempt < 50 && !(keyboard && pointer); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(10ms);
    if (!keyboard) {
      keyboard = XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync,
                               CurrentTime) == GrabSuccess;
    }
    if (!pointer) {
      pointer = XGrabPointer(display_, window_, False,
                             ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                             GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    }
  }
  grabbed_ = keyboard || pointer;
  // What was pressed while the program started is ours now.
  connection_->TakeHeldInput(this);
}

void X11Window::ReleaseInput() {
  if (!grabbed_) return;
  XUngrabKeyboard(display_, CurrentTime);
  XUngrabPointer(display_, CurrentTime);
  grabbed_ = false;
}

void X11Window::SetPointerShape(PointerShape shape) {
  if (!pointerShapes_) pointerShapes_ = std::make_unique<PointerShapes>(display_);
  XDefineCursor(display_, window_, pointerShapes_->CursorFor(shape));
  XFlush(display_);
}

void X11Window::TakeKeyboard() {
  if (dialog_) {
    dialog_->TakeKeyboard();
  } else {
    ErrorTrap trap(display_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  }
  XFlush(display_);
}

void X11Window::OnEvent(const XEvent& event) {
  if (dialog_ && dialog_->Handle(event, events_)) return;
  switch (event.type) {
    case KeyPress: {
      XKeyEvent key = event.xkey;
      const KeySym symbol = XLookupKeysym(&key, 0);
      events_.KeyDown(KeyCodeOf(symbol, key.keycode), ShiftStateOf(key.state));
      break;
    }
    case ButtonPress:
      if (auto button = ButtonOf(event.xbutton.button)) {
        events_.MouseDown(*button, ShiftStateOf(event.xbutton.state), event.xbutton.x,
                          event.xbutton.y);
      }
      break;
    case ButtonRelease:
      if (auto button = ButtonOf(event.xbutton.button)) {
        events_.MouseUp(*button, ShiftStateOf(event.xbutton.state), event.xbutton.x,
                        event.xbutton.y);
      }
      break;
    case MotionNotify:
      events_.MouseMove(ButtonsHeldOf(event.xmotion.state), ShiftStateOf(event.xmotion.state),
                        event.xmotion.x, event.xmotion.y);
      break;
    case Expose: {
      const PixelRect area{event.xexpose.x, event.xexpose.y, event.xexpose.width,
                           event.xexpose.height};
      // The retained picture answers; before the first one, the runtime draws.
      if (image_) {
        Repaint(area);
        if (event.xexpose.count == 0) XFlush(presenting_);
      } else {
        events_.Exposed(area);
      }
      break;
    }
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) {
        awaitedPut_.reset();
        windowDestroyed_ = true;
        OnGone();
      }
      break;
    case ClientMessage:
      if (static_cast<Atom>(event.xclient.data.l[0]) == connection_->atoms().wmDeleteWindow) {
        OnGone();
      }
      break;
    default:
      if (event.type == connection_->shmCompletionEvent()) NoteCompletion(event);
      break;
  }
}

void X11Window::OnHeldInput(XEvent event) {
  // Caught on the root; this window covers the screen from its origin, so the places agree.
  event.xany.window = window_;
  if (event.type == KeyPress) event.xkey.window = window_;
  if (event.type == ButtonPress || event.type == ButtonRelease) {
    event.xbutton.x = event.xbutton.x_root;
    event.xbutton.y = event.xbutton.y_root;
  }
  OnEvent(event);
}

void X11Window::OnHostEvent(const XEvent& event) {
  if (event.type == DestroyNotify && event.xdestroywindow.window == host_) {
    // Our window went down with its host.
    windowDestroyed_ = true;
    host_ = 0;
    OnGone();
    return;
  }
  if (event.type != ConfigureNotify || event.xconfigure.window != host_) return;
  const PixelSize size = PictureSizeIn({event.xconfigure.width, event.xconfigure.height});
  if (size == hostSize_) return;
  hostSize_ = size;
  XResizeWindow(display_, window_, Dimension(size.width), Dimension(size.height));
  XFlush(display_);
  events_.Resized(size);
}

void X11Window::OnGone() {
  if (goneReported_) return;
  goneReported_ = true;
  ReleaseInput();
  events_.Destroyed();  // may delete this window: nothing may follow
}

}  // namespace kel::platform::x11
