// The one connection to the X server, shared by the platform and every window it makes, so
// windows that outlive the platform object still close cleanly.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/other_devices.h"

namespace kel::platform::x11 {

class Connection;
class ScreenImage;
class X11Window;

struct Atoms {
  Atom wmState;
  Atom wmName;
  Atom netWmName;
  Atom utf8String;
  Atom wmProtocols;
  Atom wmDeleteWindow;
};

// Keeps a shared image, and the connection it lives on, alive for whoever holds its pixels.
// Members go in reverse order: the image first, as it detaches its memory over the connection.
struct ImageKeeper {
  std::shared_ptr<Connection> connection;
  std::shared_ptr<ScreenImage> image;
};

class Connection {
 public:
  // nullptr when no X display can be opened.
  static std::shared_ptr<Connection> Open();
  explicit Connection(Display* display);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display() const { return display_; }
  Window root() const { return root_; }
  Visual* visual() const { return visual_; }
  int depth() const { return depth_; }
  const Atoms& atoms() const { return atoms_; }
  // The type of the event that says a shared-memory picture has been read; -1 without XShm.
  int shmCompletionEvent() const { return shmCompletionEvent_; }
  // Our windows' pictures go over a connection of their own: the server's word that it has read
  // one arrives there, so it never wakes the loop that waits for input and the next step. The
  // main connection when a second one cannot be had. Opened when first asked for.
  Display* presenting();
  // The shared-memory completion event's type on `presenting()`.
  int presentedEvent() const { return presentedEvent_; }

  // Which of our windows an event belongs to: its own window, or the foreign one it lives in.
  void Register(Window window, X11Window* owner);
  void RegisterHost(Window host, X11Window* owner);
  void Unregister(X11Window* owner);
  void ForgetHost(X11Window* owner);
  void Dispatch(const XEvent& event);
  // Whether the window is one of our own top-level windows (not a host we live in).
  bool IsOurs(Window window) const;
  // Our own top-level window that is this child of the root or stands in it (inside a window
  // manager's frame); 0 when none does.
  Window OurWindowIn(Window rootChild);
  // Where the client area of our window starts on the root, learnt from the pointer's events
  // or asked once, and forgotten when the window or its frame moves.
  PixelPoint ClientOrigin(Window ours);
  // The application's window in a root child of another program (the child itself when it
  // marks none). Learnt once per root child: the server tells us when that child changes.
  Window ForeignClientIn(Window rootChild);

  // A window whose host was gone before it could live there hears so from the event loop,
  // not from inside its own constructor.
  void ReportGoneLater(X11Window* owner);
  bool DeliverGoneReports();
  // Every window hears that it is gone (the session asked us to quit).
  void ReportAllGone();
  // Returns once the server has read every picture our windows put, so that drawing into
  // their buffers again cannot change a picture it is still reading.
  void AwaitPresented();
  // The window of ours that lent the buffer with these pixels, if any.
  X11Window* WindowLending(const Pixel* pixels) const;

  // Takes the keyboard and the pointer on the root window and keeps the keys and clicks that
  // arrive, of the other master devices too, until a window takes them with TakeHeldInput.
  void HoldInput();
  void TakeHeldInput(X11Window* owner);
  // Hands one kept event to the window that took them; false when there is none.
  bool DeliverHeldInput();
  // Whether a key press is kept for this window, which will end the run it shows. Looks at
  // what the server has sent so far too, not only at what the loop has read.
  bool KeyPressHeldFor(const X11Window* owner);

 private:
  struct Registration {
    Window window;
    X11Window* owner;
    bool host;
    // The root's child the window stands in, learnt when first asked and forgotten when the
    // window is mapped, unmapped or moved into another parent.
    Window rootChild = None;
    // Where its client area starts on the root, while it holds.
    std::optional<PixelPoint> clientOrigin;
  };
  // The last foreign root child asked about and the application's window in it.
  struct ForeignFrame {
    Window frame;
    Window client;
  };

  void LearnFromEvent(const XEvent& event);
  void ForgetForeignFrame();

  Window RootChildOf(Window window);

  Display* display_;
  Window root_;
  Visual* visual_;
  int depth_;
  Atoms atoms_{};
  int shmCompletionEvent_ = -1;
  Display* presenting_ = nullptr;
  int presentedEvent_ = -1;
  std::vector<Registration> registrations_;
  std::optional<ForeignFrame> foreignFrame_;
  std::vector<X11Window*> goneReports_;
  bool holdingInput_ = false;
  std::optional<OtherDevices> otherDevices_;
  std::vector<XEvent> heldInput_;
  X11Window* heldInputOwner_ = nullptr;
};

}  // namespace kel::platform::x11
