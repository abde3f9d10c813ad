// Puts known things on a test X server for the scripted tests and reports what happens there.
//
//   desktop PATTERN       paints the root window (PATTERN "bands", "rows" or "plain") and gives
//                         it a visible pointer shape; both stay after the helper exits
//   wallpaper XROOT ESETROOT
//                         names a picture of the screen in the root's _XROOTPMAP_ID and
//                         ESETROOT_PMAP_ID, as wallpaper programs do: each a PATTERN, "stale"
//                         (the id of a picture gone since) or "none"; they stay after it exits
//   window TITLE [framed] maps a top-level window with that title (WM_NAME) until standard
//                         input closes; "framed" puts it, titled by _NET_WM_NAME only, inside
//                         a frame window as a window manager does
//   host WIDTH HEIGHT [X Y]
//                         maps a grey top-level window (at 40, 30 unless told), prints its id,
//                         then obeys lines read
//                         from standard input: "resize W H", "destroy", "screenshot PATTERN"
//                         or "screenshot stale" (leaves a picture of the screen on the window,
//                         as a screen-saver host does); exits when input closes
//   watch                 prints "map ID" for every top-level window that maps, until killed
//   own SELECTION         owns the selection with a window that is never shown, prints the
//                         window's id, and keeps it until standard input closes
//   second INPUT          makes a second keyboard and mouse (a master device pair of XInput 2,
//                         with a focus and a pointer of its own) and sends one INPUT ("key":
//                         Shift, "click": the left button) through its XTEST devices; they go
//                         again afterwards. (The server attaches XTEST devices to no other
//                         master, so a second slave beside the core ones cannot be made here.)
//
// Every id is printed in decimal, one per line, flushed at once.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Eight vertical bands, so a copy that is shifted or scaled shows at once.
constexpr unsigned long kBands[8] = {0xC04020, 0x20C040, 0x2040C0, 0xC0C020,
                                     0x20C0C0, 0xC020C0, 0x808080, 0xF0F0F0};

void Flushed(const std::string& line) {
  std::cout << line << std::endl;
}

// A picture of the screen's size: eight vertical bands ("bands"), eight horizontal ones in the
// reverse order ("rows"), or one colour ("plain").
Pixmap ScreenPicture(Display* display, std::string_view pattern) {
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  const Pixmap picture = XCreatePixmap(display, RootWindow(display, screen),
                                       static_cast<unsigned>(width), static_cast<unsigned>(height),
                                       static_cast<unsigned>(DefaultDepth(display, screen)));
  const GC gc = XCreateGC(display, picture, 0, nullptr);
  for (int band = 0; band < 8; ++band) {
    XSetForeground(display, gc, pattern == "plain" ? 0x305070 : kBands[band]);
    if (pattern == "rows") {
      XSetForeground(display, gc, kBands[7 - band]);
      const int top = height * band / 8;
      const int bottom = height * (band + 1) / 8;
      XFillRectangle(display, picture, gc, 0, top, static_cast<unsigned>(width),
                     static_cast<unsigned>(bottom - top));
      continue;
    }
    const int left = width * band / 8;
    const int right = width * (band + 1) / 8;
    XFillRectangle(display, picture, gc, left, 0, static_cast<unsigned>(right - left),
                   static_cast<unsigned>(height));
  }
  XFreeGC(display, gc);
  return picture;
}

// The id of a picture of the screen, or of one freed at once: an id that names nothing now.
Pixmap PictureId(Display* display, std::string_view pattern) {
  const Pixmap picture = ScreenPicture(display, pattern == "stale" ? "plain" : pattern);
  if (pattern == "stale") XFreePixmap(display, picture);
  return picture;
}

void NamePicture(Display* display, Window window, const char* property, Pixmap picture) {
  const Atom name = XInternAtom(display, property, False);
  XChangeProperty(display, window, name, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&picture), 1);
}

int PublishWallpaper(Display* display, std::string_view xroot, std::string_view esetroot) {
  const Window root = DefaultRootWindow(display);
  for (const auto& [property, pattern] :
       {std::pair{"_XROOTPMAP_ID", xroot}, std::pair{"ESETROOT_PMAP_ID", esetroot}}) {
    if (pattern == "none") {
      XDeleteProperty(display, root, XInternAtom(display, property, False));
    } else {
      NamePicture(display, root, property, PictureId(display, pattern));
    }
  }
  XSetCloseDownMode(display, RetainPermanent);
  XSync(display, False);
  return 0;
}

int PaintDesktop(Display* display, std::string_view pattern) {
  const Window root = DefaultRootWindow(display);
  const Pixmap picture = ScreenPicture(display, pattern);
  XSetWindowBackgroundPixmap(display, root, picture);
  // The server's root has no pointer shape of its own; a visible one lets a test tell
  // whether the program hid it.
  XDefineCursor(display, root, XCreateFontCursor(display, XC_crosshair));
  XClearWindow(display, root);
  XSetCloseDownMode(display, RetainPermanent);
  XSync(display, False);
  return 0;
}

Window MapTopLevel(Display* display, const std::string& title, int width, int height, int x = 40,
                   int y = 30) {
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, 0, 0x909090);
  XStoreName(display, window, title.c_str());
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  // Mapped and drawn before anyone is told the id.
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == Expose) break;
  }
  return window;
}

// What a reparenting window manager makes of a client: an untitled frame on the root, and
// inside it the client, marked by WM_STATE, its title in _NET_WM_NAME.
Window MapFramedClient(Display* display, const std::string& title) {
  const Window frame = MapTopLevel(display, "", 220, 130);
  XDeleteProperty(display, frame, XA_WM_NAME);
  const Window client = XCreateSimpleWindow(display, frame, 10, 20, 200, 100, 0, 0, 0x909090);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, client, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const long state[2] = {NormalState, None};
  XChangeProperty(display, client, wmState, wmState, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(state), 2);
  XMapWindow(display, client);
  XSync(display, False);
  return client;
}

int KeepWindow(Display* display, const std::string& title, bool framed) {
  const Window window =
      framed ? MapFramedClient(display, title) : MapTopLevel(display, title, 200, 100);
  Flushed(std::to_string(window));
  for (std::string line; std::getline(std::cin, line);) {
  }
  return 0;
}

int OwnSelection(Display* display, const char* name) {
  const Window owner =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, XInternAtom(display, name, False), owner, CurrentTime);
  XSync(display, False);
  Flushed(std::to_string(owner));
  for (std::string line; std::getline(std::cin, line);) {
  }
  return 0;
}

int Host(Display* display, int width, int height, int x, int y) {
  const Window window = MapTopLevel(display, "host", width, height, x, y);
  Flushed(std::to_string(window));
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "destroy") {
      XDestroyWindow(display, window);
      XSync(display, False);
      Flushed("destroyed");
    } else if (command == "screenshot") {
      std::string pattern;
      words >> pattern;
      NamePicture(display, window, "_SCREENSAVER_SCREENSHOT", PictureId(display, pattern));
      XSync(display, False);
      Flushed("screenshot set");
    } else if (command == "resize") {
      unsigned w = 0;
      unsigned h = 0;
      words >> w >> h;
      XResizeWindow(display, window, w, h);
      XSync(display, False);
      Flushed("resized");
    }
  }
  return 0;
}

// Whether some client holds the keyboard: only a grab of our own can tell, so it is taken and
// let go at once.
bool KeyboardHeld(Display* display) {
  const int grabbed = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                    GrabModeAsync, CurrentTime);
  if (grabbed == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return grabbed != GrabSuccess;
}

// Reports each window that maps, and answers "keyboard" on its input with "held" or "free",
// without the delay of starting a process to ask.
int Watch(Display* display) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  Flushed("watching");
  pollfd sources[] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) Flushed("map " + std::to_string(event.xmap.window));
    }
    if (poll(sources, 2, -1) < 0) return 1;
    if ((sources[1].revents & (POLLIN | POLLHUP)) != 0) {
      std::string question;
      if (!std::getline(std::cin, question)) return 0;
      if (question == "keyboard") Flushed(KeyboardHeld(display) ? "held" : "free");
    }
  }
}

// The XInput 2 id of the device with exactly that name, 0 when there is none.
int DeviceNamed(Display* display, const std::string& name) {
  int count = 0;
  XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
  int found = 0;
  for (int i = 0; i < count && found == 0; ++i) {
    if (name == devices[i].name) found = devices[i].deviceid;
  }
  XIFreeDeviceInfo(devices);
  return found;
}

int SecondDevice(Display* display, std::string_view input) {
  const bool key = input == "key";
  if (!key && input != "click") return 2;
  int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success ||
      !XTestQueryExtension(display, &event, &error, &major, &minor)) {
    return 4;
  }
  const std::string master = "kelvadrin-second";
  XIAddMasterInfo add{XIAddMaster, const_cast<char*>(master.c_str()), True, True};
  XIChangeHierarchy(display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1);
  XSync(display, False);
  const int ownMaster = DeviceNamed(display, master + (key ? " keyboard" : " pointer"));
  const int slave = DeviceNamed(display, master + (key ? " XTEST keyboard" : " XTEST pointer"));
  if (ownMaster == 0 || slave == 0) return 5;
  XDevice* device = XOpenDevice(display, static_cast<XID>(slave));
  if (device == nullptr) return 5;
  if (key) {
    const unsigned shift = XKeysymToKeycode(display, XK_Shift_L);
    XTestFakeDeviceKeyEvent(display, device, shift, True, nullptr, 0, CurrentTime);
    XTestFakeDeviceKeyEvent(display, device, shift, False, nullptr, 0, CurrentTime);
  } else {
    XTestFakeDeviceButtonEvent(display, device, Button1, True, nullptr, 0, CurrentTime);
    XTestFakeDeviceButtonEvent(display, device, Button1, False, nullptr, 0, CurrentTime);
  }
  XCloseDevice(display, device);
  XSync(display, False);
  XIRemoveMasterInfo remove{XIRemoveMaster, ownMaster, XIFloating, 0, 0};
  XIChangeHierarchy(display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&remove), 1);
  XSync(display, False);
  return 0;
}

int Run(Display* display, int argc, char** argv) {
  const std::string_view command = argv[1];
  if (command == "desktop" && argc == 3) return PaintDesktop(display, argv[2]);
  if (command == "wallpaper" && argc == 4) return PublishWallpaper(display, argv[2], argv[3]);
  if (command == "window" && (argc == 3 || argc == 4)) {
    return KeepWindow(display, argv[2], argc == 4 && std::string_view(argv[3]) == "framed");
  }
  if (command == "host" && (argc == 4 || argc == 6)) {
    return Host(display, std::atoi(argv[2]), std::atoi(argv[3]),
                argc == 6 ? std::atoi(argv[4]) : 40, argc == 6 ? std::atoi(argv[5]) : 30);
  }
  if (command == "watch") return Watch(display);
  if (command == "own" && argc == 3) return OwnSelection(display, argv[2]);
  if (command == "second" && argc == 3) return SecondDevice(display, argv[2]);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 3;
  const int status = Run(display, argc, argv);
  // Closed, not left to the exit: the helper runs under the leak checker too.
  XCloseDisplay(display);
  return status;
}
