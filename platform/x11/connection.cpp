/*
 * Wraps the one Xlib display that all our windows share. It routes each event to the windows
 * registered for its X id, keeps input caught by a start-up grab until a window takes it, and
 * caches where windows sit on the root. A registration pairs an X window with its X11Window,
 * either as the window itself or as a host whose events go to OnHostEvent. Dispatch refuses
 * selection requests, queues held input and refreshes the cached positions before any handler
 * runs. A second display for shared-memory presentation is opened on first use, and gone reports
 * are queued and delivered one at a time.
 */
#include "platform/x11/connection.h"

#include <X11/Xatom.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <iterator>

#include "platform/x11/dialog_claim.h"
#include "platform/x11/error_trap.h"
#include "platform/x11/start_up_input.h"
#include "platform/x11/window_titles.h"
#include "platform/x11/x11_window.h"

namespace kel::platform::x11 {

std::shared_ptr<Connection> Connection::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  // The error handler is installed before any request that might fail is made.
  InstallErrorHandler();
  auto connection = std::make_shared<Connection>(display);
  // Input is grabbed at once when it has been held from the start, before any window exists.
  if (InputHeldFromTheStart()) connection->HoldInput();
  return connection;
}

Connection::Connection(Display* display)
    : display_(display),
      root_(DefaultRootWindow(display)),
      visual_(DefaultVisual(display, DefaultScreen(display))),
      depth_(DefaultDepth(display, DefaultScreen(display))) {
  // One round trip for all of them.
  char* names[] = {const_cast<char*>("WM_STATE"), const_cast<char*>("_NET_WM_NAME"),
                   const_cast<char*>("UTF8_STRING"), const_cast<char*>("WM_PROTOCOLS"),
                   const_cast<char*>("WM_DELETE_WINDOW")};
  Atom atoms[std::size(names)] = {};
  // With only_if_exists False, each name gets an atom even if no client has created it yet.
  XInternAtoms(display_, names, static_cast<int>(std::size(names)), False, atoms);
  atoms_.wmState = atoms[0];
  // WM_NAME is predefined and needs no lookup.
  atoms_.wmName = XA_WM_NAME;
  atoms_.netWmName = atoms[1];
  atoms_.utf8String = atoms[2];
  atoms_.wmProtocols = atoms[3];
  atoms_.wmDeleteWindow = atoms[4];
  // presenting() reads a negative value here as having no shared memory.
  if (XShmQueryExtension(display_))
    shmCompletionEvent_ = XShmGetEventBase(display_) + ShmCompletion;
}

Connection::~Connection() {
  // The second display is closed only when it is separate from the main one.
  if (presenting_ != nullptr && presenting_ != display_) XCloseDisplay(presenting_);
  XCloseDisplay(display_);
}

Display* Connection::presenting() {
  // Decided on the first call; every later call returns the same display.
  if (presenting_ != nullptr) return presenting_;
  presenting_ = display_;
  presentedEvent_ = shmCompletionEvent_;
  // Without shared memory there is nothing to hear back, and no reason for a second connection.
  if (shmCompletionEvent_ < 0) return presenting_;
  // A separate connection to the same display, so presentation traffic and its completion events
  // have a connection of their own.
  if (Display* second = XOpenDisplay(DisplayString(display_))) {
    if (XShmQueryExtension(second)) {
      presenting_ = second;
      presentedEvent_ = XShmGetEventBase(second) + ShmCompletion;
    } else {
      // If the second connection lacks the extension, the main one presents, with its own
      // completion event.
      XCloseDisplay(second);
    }
  }
  return presenting_;
}

void Connection::Register(Window window, X11Window* owner) {
  // Duplicates are not checked, so a window registered twice gets each event twice.
  registrations_.push_back({window, owner, false});
}

void Connection::RegisterHost(Window host, X11Window* owner) {
  registrations_.push_back({host, owner, true});
}

void Connection::Unregister(X11Window* owner) {
  // Held input belongs to the window that took it, so it is dropped along with that window.
  if (heldInputOwner_ == owner) {
    heldInputOwner_ = nullptr;
    heldInput_.clear();
  }
  std::erase_if(registrations_, [owner](const Registration& r) { return r.owner == owner; });
  // Pending gone reports for this owner are dropped too, so none reaches a removed window.
  std::erase(goneReports_, owner);
}

void Connection::ForgetHost(X11Window* owner) {
  // Only the host registration goes; the window's own registration stays.
  std::erase_if(registrations_,
                [owner](const Registration& r) { return r.owner == owner && r.host; });
}

namespace {

bool IsInput(const XEvent& event) {
  return event.type == KeyPress || event.type == ButtonPress || event.type == ButtonRelease;
}

}  // namespace

void Connection::HoldInput() {
  // One try each, no waiting: the full-screen window tries again when it shows.
  XGrabKeyboard(display_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XGrabPointer(display_, root_, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
               GrabModeAsync, None, None, CurrentTime);
  otherDevices_ = OtherDevices::Watch(display_, root_);
  XFlush(display_);
  holdingInput_ = true;
}

void Connection::TakeHeldInput(X11Window* owner) {
  // Ignored unless the start-up grab was made.
  if (!holdingInput_) return;
  heldInputOwner_ = owner;
}

bool Connection::DeliverHeldInput() {
  if (heldInputOwner_ == nullptr || heldInput_.empty()) return false;
  XEvent event = heldInput_.front();
  // First in, first out, one event per call.
  heldInput_.erase(heldInput_.begin());
  heldInputOwner_->OnHeldInput(event);
  return true;
}

bool Connection::KeyPressHeldFor(const X11Window* owner) {
  if (owner != heldInputOwner_) return false;
  XEvent event;
  while (XCheckTypedWindowEvent(display_, root_, KeyPress, &event)) heldInput_.push_back(event);
  return std::any_of(heldInput_.begin(), heldInput_.end(),
                     [](const XEvent& held) { return held.type == KeyPress; });
}

void Connection::Dispatch(const XEvent& event) {
  // Selection requests are refused before anything else, whichever window they address.
  if (event.type == SelectionRequest) {
    RefuseSelectionRequest(display_, event.xselectionrequest);
    return;
  }
  if (otherDevices_ && otherDevices_->Raw(event)) {
    XEvent raw = event;
    // A raw event from the other devices is kept only when it maps to a core event; either way it
    // goes no further.
    if (const std::optional<XEvent> core = otherDevices_->CoreEventOf(raw)) {
      heldInput_.push_back(*core);
    }
    return;
  }
  // Keys and clicks the start-up grab caught come for the root window, which nobody here owns.
  if (holdingInput_ && IsInput(event) && event.xany.window == root_) {
    heldInput_.push_back(event);
    return;
  }
  // Learnt before the handlers run, so they see up-to-date positions.
  LearnFromEvent(event);
  // Copied first: a handler may close its window and so change the registrations.
  const std::vector<Registration> matching = [&] {
    std::vector<Registration> found;
    for (const Registration& r : registrations_) {
      if (r.window == event.xany.window) found.push_back(r);
    }
    return found;
  }();
  for (const Registration& r : matching) {
    // A handler may remove later matches, so each one is checked again against the live list.
    const bool stillThere = std::any_of(
        registrations_.begin(), registrations_.end(),
        [&](const Registration& now) { return now.owner == r.owner && now.window == r.window; });
    if (!stillThere) continue;
    if (r.host) {
      r.owner->OnHostEvent(event);
    } else {
      r.owner->OnEvent(event);
    }
  }
}

bool Connection::IsOurs(Window window) const {
  return std::any_of(registrations_.begin(), registrations_.end(),
                     [window](const Registration& r) { return r.window == window && !r.host; });
}

Window Connection::OurWindowIn(Window rootChild) {
  for (Registration& r : registrations_) {
    if (r.host) continue;
    // Looked up only when needed, and cached until a move event clears it.
    if (r.rootChild == None) r.rootChild = RootChildOf(r.window);
    // Matches either our window itself or the top-level frame that holds it.
    if (r.window == rootChild || r.rootChild == rootChild) return r.window;
  }
  return None;
}

namespace {

// Where the window of a pointer event starts on the root: the event tells the pointer in both.
std::optional<PixelPoint> PointerOffset(const XEvent& event) {
  switch (event.type) {
    case MotionNotify:
      if (!event.xmotion.same_screen) return std::nullopt;
      // Root minus window coordinates: a pointer at (30, 40) in the window and at (130, 240) on
      // the root puts the window's origin at (100, 200).
      return PixelPoint{event.xmotion.x_root - event.xmotion.x,
                        event.xmotion.y_root - event.xmotion.y};
    case ButtonPress:
    case ButtonRelease:
      if (!event.xbutton.same_screen) return std::nullopt;
      return PixelPoint{event.xbutton.x_root - event.xbutton.x,
                        event.xbutton.y_root - event.xbutton.y};
    default:
      return std::nullopt;
  }
}

}  // namespace

void Connection::LearnFromEvent(const XEvent& event) {
  const bool moved = event.type == ReparentNotify || event.type == MapNotify ||
                     event.type == UnmapNotify || event.type == ConfigureNotify;
  for (Registration& r : registrations_) {
    if (r.window != event.xany.window) continue;
    // A configure event keeps the root child, since moving or resizing does not change which frame
    // holds the window; reparenting, mapping and unmapping may change it.
    if (event.type != ConfigureNotify && moved) r.rootChild = None;
    // A window manager moving the frame tells the client with a configure event of its own.
    if (moved) r.clientOrigin.reset();
    // Pointer events give the origin without a round trip to the server.
    if (const auto offset = PointerOffset(event)) r.clientOrigin = offset;
  }
  // Events of the foreign root child we watch: whatever changed, it is learnt again.
  if (foreignFrame_ && event.xany.window == foreignFrame_->frame) foreignFrame_.reset();
}

PixelPoint Connection::ClientOrigin(Window ours) {
  for (Registration& r : registrations_) {
    if (r.window != ours || r.host) continue;
    if (!r.clientOrigin) {
      int x = 0;
      int y = 0;
      Window child = None;
      // The server is asked only when nothing is cached. On failure the default point is returned
      // and nothing is cached.
      if (!XTranslateCoordinates(display_, ours, root_, 0, 0, &x, &y, &child)) return {};
      r.clientOrigin = PixelPoint{x, y};
    }
    return *r.clientOrigin;
  }
  // Unknown windows and host registrations give the default point.
  return {};
}

Window Connection::ForeignClientIn(Window rootChild) {
  // The last answer is reused while the same frame is asked for.
  if (foreignFrame_ && foreignFrame_->frame == rootChild) return foreignFrame_->client;
  ForgetForeignFrame();
  Window client = rootChild;
  {
    // Windows may vanish while we look; an error then only means "nothing marked".
    ErrorTrap trap(display_);
    const std::optional<Window> below = ClientBelow(*this, rootChild);
    // Falls back to the root child itself when nothing is found below it or an error occurred.
    if (!trap.Failed() && below) client = *below;
  }
  // Told of any change to the child and of the windows inside it, so the answer is kept only
  // while it holds.
  XSelectInput(display_, rootChild, StructureNotifyMask | SubstructureNotifyMask);
  foreignFrame_ = ForeignFrame{rootChild, client};
  return client;
}

void Connection::ForgetForeignFrame() {
  if (!foreignFrame_) return;
  // Stops watching the old frame before forgetting it.
  XSelectInput(display_, foreignFrame_->frame, NoEventMask);
  foreignFrame_.reset();
}

Window Connection::RootChildOf(Window window) {
  ErrorTrap trap(display_);
  for (;;) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    // Walks up the parents until it reaches the window whose parent is the root. Any failure, or a
    // window with no parent, gives None.
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return None;
    if (children != nullptr) XFree(children);
    if (parent == None || trap.Failed()) return None;
    // A top-level window is its own root child.
    if (parent == root) return window;
    window = parent;
  }
}

void Connection::ReportGoneLater(X11Window* owner) {
  // Reports are delivered oldest first, one for each DeliverGoneReports call.
  goneReports_.push_back(owner);
}

bool Connection::DeliverGoneReports() {
  if (goneReports_.empty()) return false;
  X11Window* owner = goneReports_.front();
  // Removed before OnGone runs, so the handler may unregister or queue further reports without
  // affecting this one.
  goneReports_.erase(goneReports_.begin());
  owner->OnGone();
  return true;
}

void Connection::AwaitPresented() {
  for (const Registration& r : registrations_) {
    // Host registrations are skipped; only registrations of the windows themselves wait.
    if (!r.host) r.owner->AwaitPresented();
  }
}

X11Window* Connection::WindowLending(const Pixel* pixels) const {
  for (const Registration& r : registrations_) {
    // Returns the first window whose Lent is true for these pixels, or nullptr.
    if (!r.host && r.owner->Lent(pixels)) return r.owner;
  }
  return nullptr;
}

void Connection::ReportAllGone() {
  for (const Registration& r : registrations_) {
    if (!r.host &&
        std::find(goneReports_.begin(), goneReports_.end(), r.owner) == goneReports_.end()) {
      goneReports_.push_back(r.owner);
    }
  }
}

}  // namespace kel::platform::x11
