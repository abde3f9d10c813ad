/*
 * Finds the primary monitor's area and the desktop's pixel scale. PrimaryMonitorArea asks RandR
 * 1.5 monitors, then RandR 1.2 outputs and CRTCs, then Xinerama heads, and takes the first source
 * that yields a rectangle; if none does, it uses the whole screen. DesktopScale reads Xft.dpi from
 * the resource string the server held when the connection opened. Each helper frees the lists Xlib
 * hands back before returning.
 */
#include "platform/x11/monitors.h"

#include "platform/display_scale.h"

#include <X11/Xresource.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <optional>

namespace kel::platform::x11 {

namespace {

// Returns false when the extension is missing. For example, a server at 1.4 passes a request for
// 1.2 but not one for 1.5.
bool RandRAtLeast(Display* display, int wantMajor, int wantMinor) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
      !XRRQueryVersion(display, &major, &minor)) {
    return false;
  }
  return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

// RandR 1.5 names monitors itself, the user's own (xrandr --setmonitor) among them.
std::optional<PixelRect> PrimaryOfMonitors(Display* display, Window root) {
  int count = 0;
  // True asks for active monitors only; the list must be freed with XRRFreeMonitors.
  XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
  if (monitors == nullptr) return std::nullopt;
  std::optional<PixelRect> found;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    // Monitors without a size are skipped, so they can be neither the answer nor the fallback.
    if (m.width <= 0 || m.height <= 0) continue;
    const PixelRect area{m.x, m.y, m.width, m.height};
    if (m.primary) {
      found = area;
      break;
    }
    // The first sized monitor is kept in case none is marked primary; a primary one found later
    // replaces it and ends the loop.
    if (!found) found = area;
  }
  XRRFreeMonitors(monitors);
  return found;
}

std::optional<PixelRect> CrtcArea(Display* display, XRRScreenResources* resources, RRCrtc crtc) {
  if (crtc == None) return std::nullopt;
  XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, crtc);
  if (info == nullptr) return std::nullopt;
  std::optional<PixelRect> area;
  // A CRTC with no mode is switched off and gives nothing, as does one of zero size.
  if (info->mode != None && info->width > 0 && info->height > 0) {
    area =
        PixelRect{info->x, info->y, static_cast<int>(info->width), static_cast<int>(info->height)};
  }
  XRRFreeCrtcInfo(info);
  return area;
}

// RandR 1.2 to 1.4: the primary output's CRTC, else the first CRTC that shows anything.
std::optional<PixelRect> PrimaryOfOutputs(Display* display, Window root) {
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  if (resources == nullptr) return std::nullopt;
  std::optional<PixelRect> found;
  // The primary output may have no CRTC, or an unlit one. In that case nothing is found here, and
  // the loop below takes the first lit CRTC instead.
  if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != None) {
    if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, primary)) {
      found = CrtcArea(display, resources, output->crtc);
      XRRFreeOutputInfo(output);
    }
  }
  // The loop stops at the first CRTC that yields an area.
  for (int i = 0; !found && i < resources->ncrtc; ++i) {
    found = CrtcArea(display, resources, resources->crtcs[i]);
  }
  XRRFreeScreenResources(resources);
  return found;
}

std::optional<PixelRect> FirstXineramaHead(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display)) {
    return std::nullopt;
  }
  int count = 0;
  XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
  if (heads == nullptr) return std::nullopt;
  std::optional<PixelRect> found;
  if (count > 0 && heads[0].width > 0 && heads[0].height > 0) {
    found = PixelRect{heads[0].x_org, heads[0].y_org, heads[0].width, heads[0].height};
  }
  XFree(heads);
  return found;
}

}  // namespace

PixelRect PrimaryMonitorArea(Display* display, Window root, PixelSize screen) {
  std::optional<PixelRect> found;
  if (RandRAtLeast(display, 1, 5)) found = PrimaryOfMonitors(display, root);
  // Each source is asked only when the one before gave nothing. A 1.5 server whose monitor list
  // has no sized entry is therefore still asked through its outputs.
  if (!found && RandRAtLeast(display, 1, 2)) found = PrimaryOfOutputs(display, root);
  if (!found) found = FirstXineramaHead(display);
  return found.value_or(PixelRect{0, 0, screen.width, screen.height});
}

int DesktopScale(Display* display) {
  // The resources as the desktop set them on the root window when we connected.
  const char* resources = XResourceManagerString(display);
  // With no resource string there is no Xft.dpi, so the scale stays 1.
  if (resources == nullptr) return 1;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return 1;
  char* type = nullptr;
  XrmValue value{};
  int scale = 1;
  // Only text that starts with a number changes the scale. Any other value leaves 1.
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    char* end = nullptr;
    const double dpi = std::strtod(value.addr, &end);
    if (end != value.addr) scale = ScaleOfDpi(dpi);
  }
  XrmDestroyDatabase(database);
  return scale;
}

}  // namespace kel::platform::x11
