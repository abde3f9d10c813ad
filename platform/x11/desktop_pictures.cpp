#include "platform/x11/desktop_pictures.h"

#include <X11/Xatom.h>

#include <optional>
#include <string>

#include "platform/x11/error_trap.h"
#include "platform/x11/window_property.h"

namespace kel::platform::x11 {

namespace {

// The one pixmap a window's property of type PIXMAP names; nothing without one.
std::optional<Pixmap> PixmapProperty(Display* display, Window window, const char* name) {
  // An atom nobody has made names no property anywhere.
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return std::nullopt;
  ErrorTrap trap(display);
  const std::optional<WindowProperty> named =
      ReadWindowProperty(display, window, property, XA_PIXMAP, 1);
  if (!named || trap.Failed() || named->type != XA_PIXMAP || named->format != 32 ||
      named->items32.empty()) {
    return std::nullopt;
  }
  const auto pixmap = static_cast<Pixmap>(named->items32.front());
  if (pixmap == None) return std::nullopt;
  return pixmap;
}

// A picture held in a pixmap that another program names by a property of a window.
class NamedPixmap final : public DesktopSource {
 public:
  NamedPixmap(Connection& connection, Window window, const char* property,
              const DrawableReader& read)
      : connection_(connection), window_(window), property_(property), read_(read) {}

  std::optional<PixelSize> PictureSize() override {
    Display* display = connection_.display();
    const std::optional<Pixmap> pixmap = PixmapProperty(display, window_, property_);
    if (!pixmap) return std::nullopt;
    ErrorTrap trap(display);
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    const Status known =
        XGetGeometry(display, *pixmap, &root, &x, &y, &width, &height, &border, &depth);
    // A stale id names nothing, or something of another screen or pixel format.
    if (!known || trap.Failed() || root != connection_.root() ||
        static_cast<int>(depth) != connection_.depth()) {
      return std::nullopt;
    }
    pixmap_ = *pixmap;
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
  }

  bool Read(PixelRect part, PixelTarget into) override {
    return pixmap_ != None && read_(pixmap_, part, into);
  }

 private:
  Connection& connection_;
  Window window_;
  const char* property_;
  const DrawableReader& read_;
  Pixmap pixmap_ = None;
};

// The screen as it is now: under a host's window, mostly that window.
class ScreenNow final : public DesktopSource {
 public:
  ScreenNow(Connection& connection, const DrawableReader& read)
      : connection_(connection), read_(read) {}

  std::optional<PixelSize> PictureSize() override {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(connection_.display(), connection_.root(), &attributes)) {
      return std::nullopt;
    }
    return PixelSize{attributes.width, attributes.height};
  }

  bool Read(PixelRect part, PixelTarget into) override {
    return read_(connection_.root(), part, into);
  }

 private:
  Connection& connection_;
  const DrawableReader& read_;
};

}  // namespace

std::vector<std::unique_ptr<DesktopSource>> HostedDesktopSources(Connection& connection,
                                                                 Window host,
                                                                 const DrawableReader& read) {
  std::vector<std::unique_ptr<DesktopSource>> sources;
  // The host grabbed the screen before covering it, and left the picture on our window.
  sources.push_back(
      std::make_unique<NamedPixmap>(connection, host, "_SCREENSAVER_SCREENSHOT", read));
  // The wallpaper, as programs that draw it publish it; the older name last.
  for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
    sources.push_back(std::make_unique<NamedPixmap>(connection, connection.root(), name, read));
  }
  sources.push_back(std::make_unique<ScreenNow>(connection, read));
  return sources;
}

PixelPoint OriginOnScreen(Connection& connection, Window window) {
  Display* display = connection.display();
  ErrorTrap trap(display);
  int x = 0;
  int y = 0;
  Window child = None;
  if (!XTranslateCoordinates(display, window, connection.root(), 0, 0, &x, &y, &child) ||
      trap.Failed()) {
    return {};
  }
  return {x, y};
}

}  // namespace kel::platform::x11
