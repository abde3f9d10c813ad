// Watches a test X server for the benchmarks: prints "map T" when a top-level window maps and
// "frame T" when the screen changes after at least 15 ms without change (one frame of a
// program that draws in steps), and "change T" for every change. T is the monotonic clock in
// seconds, as Python's time.monotonic() reads it. With --windows, a map says which window, "map T
// ID O" (O is 1 for an override-redirect window, which no window manager frames), and "destroy T
// ID" tells when a top-level window goes. Prints "watching" once ready; runs until killed.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  const bool windows = argc > 1 && std::strcmp(argv[1], "--windows") == 0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 3;
  int damageEvent = 0;
  int damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) return 4;
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  // Damage of the root includes what is drawn in the windows on it.
  const Damage damage = XDamageCreate(display, root, XDamageReportNonEmpty);
  XSync(display, False);
  std::printf("watching\n");
  std::fflush(stdout);
  double lastChange = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    const double now = Now();
    if (event.type == MapNotify && !windows) {
      std::printf("map %.6f\n", now);
    } else if (event.type == MapNotify) {
      std::printf("map %.6f %lu %d\n", now, event.xmap.window,
                  event.xmap.override_redirect ? 1 : 0);
    } else if (event.type == DestroyNotify && windows) {
      std::printf("destroy %.6f %lu\n", now, event.xdestroywindow.window);
    } else if (event.type == damageEvent + XDamageNotify) {
      XDamageSubtract(display, damage, None, None);
      if (now - lastChange >= 0.015) std::printf("frame %.6f\n", now);
      // Every change too: a picture sent in parts is whole only at its last one.
      std::printf("change %.6f\n", now);
      lastChange = now;
    }
    std::fflush(stdout);
  }
}
