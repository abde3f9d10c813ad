// The floor under the screen saver's steady figures: a client with the same rhythm that draws
// nothing. It covers the screen with an override-redirect window, presents a screen-sized
// shared-memory image once, then every 100 ms puts N rectangles of 168 x 200 px from it (default
// 4, one per skeleton), moved 8 px per tick, and reads the put's completion before the next one.
// With --draw it fills those rectangles first, to show what plain pixel writes add. Ends on
// SIGTERM or SIGINT.
//
//   x11_idle_client [N] [--draw]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

constexpr int kWidth = 168;
constexpr int kHeight = 200;
constexpr int kStep = 8;
constexpr std::int64_t kTickNs = 100'000'000;
// A put the server refused never completes: wait for it no longer than this.
constexpr int kCompletionWaitMs = 250;

struct Options {
  int rectangles = 4;
  bool draw = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--draw") {
      options.draw = true;
      continue;
    }
    const auto [end, error] =
        std::from_chars(argument.data(), argument.data() + argument.size(), options.rectangles);
    if (error != std::errc{} || end != argument.data() + argument.size() ||
        options.rectangles < 1) {
      return false;
    }
  }
  return true;
}

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Where rectangle `index` is at `tick`: each on a row of its own, marching right and wrapping.
XRectangle Place(int index, int count, std::int64_t tick, int screenWidth, int screenHeight) {
  const int span = std::max(screenWidth - kWidth, 1);
  const int x = static_cast<int>((index * span / count + tick * kStep) % span);
  const int y = std::clamp((index + 1) * screenHeight / (count + 1) - kHeight / 2, 0,
                           std::max(screenHeight - kHeight, 0));
  return {static_cast<short>(x), static_cast<short>(y),
          static_cast<unsigned short>(std::min(kWidth, screenWidth)),
          static_cast<unsigned short>(std::min(kHeight, screenHeight))};
}

void Fill(XImage& image, const XRectangle& area, std::uint32_t colour) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.data + y * image.bytes_per_line) + area.x;
    std::fill(row, row + area.width, colour);
  }
}

class IdleClient {
 public:
  IdleClient(Display* display, XImage* image, Options options)
      : display_(display), image_(image), options_(options) {
    const int screen = DefaultScreen(display_);
    width_ = DisplayWidth(display_, screen);
    height_ = DisplayHeight(display_, screen);
    completionEvent_ = XShmGetEventBase(display_) + ShmCompletion;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // No background: the server paints nothing the client does not put.
    attributes.background_pixmap = None;
    window_ =
        XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(width_),
                      static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixmap, &attributes);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    XMapWindow(display_, window_);
    Put({0, 0, static_cast<unsigned short>(width_), static_cast<unsigned short>(height_)}, true);
    AwaitCompletion();
  }

  ~IdleClient() {
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
  }

  // One step of the march, without the march.
  void Step(std::int64_t tick) {
    // The last step's put completed long ago in practice; reading its event now, not when it
    // arrives, keeps this to one wake-up per step.
    AwaitCompletion();
    for (int i = 0; i < options_.rectangles; ++i) {
      const XRectangle area = Place(i, options_.rectangles, tick, width_, height_);
      if (options_.draw) Fill(*image_, area, static_cast<std::uint32_t>(tick * 0x010203));
      Put(area, i + 1 == options_.rectangles);
    }
    XFlush(display_);
  }

 private:
  void Put(const XRectangle& area, bool notify) {
    if (notify) awaitedRequest_ = NextRequest(display_);
    XShmPutImage(display_, window_, gc_, image_, area.x, area.y, area.x, area.y, area.width,
                 area.height, notify ? True : False);
    awaiting_ = awaiting_ || notify;
  }

  void AwaitCompletion() {
    const std::int64_t giveUp = NowNs() + std::int64_t{kCompletionWaitMs} * 1'000'000;
    XFlush(display_);
    for (;;) {
      while (XEventsQueued(display_, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // Older completions, given up on earlier, say nothing of the last put.
        if (event.type == completionEvent_ && event.xany.serial >= awaitedRequest_) {
          awaiting_ = false;
        }
      }
      const std::int64_t left = giveUp - NowNs();
      if (!awaiting_ || left <= 0) break;
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      poll(&connection, 1, static_cast<int>(left / 1'000'000 + 1));
    }
    awaiting_ = false;
  }

  Display* display_;
  XImage* image_;
  Options options_;
  int width_ = 0;
  int height_ = 0;
  int completionEvent_ = 0;
  Window window_ = 0;
  GC gc_ = nullptr;
  unsigned long awaitedRequest_ = 0;
  bool awaiting_ = false;
};

// A screen-sized image in memory the server reads directly, as the screen saver presents from.
XImage* CreateSharedImage(Display* display, XShmSegmentInfo& segment) {
  const int screen = DefaultScreen(display);
  XImage* image = XShmCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
      ZPixmap, nullptr, &segment, static_cast<unsigned>(DisplayWidth(display, screen)),
      static_cast<unsigned>(DisplayHeight(display, screen)));
  if (image == nullptr) return nullptr;
  if (image->bits_per_pixel != 32) {
    XDestroyImage(image);
    return nullptr;
  }
  const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.shmid < 0) {
    XDestroyImage(image);
    return nullptr;
  }
  segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  // Marked for removal at once, so the segment goes with the process however it ends.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
    XDestroyImage(image);
    return nullptr;
  }
  image->data = segment.shmaddr;
  segment.readOnly = False;
  XShmAttach(display, &segment);
  XSync(display, False);
  return image;
}

// SIGTERM and SIGINT as a descriptor: waiting for the next step and for them is one poll().
int TerminationDescriptor() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  return signalfd(-1, &signals, SFD_CLOEXEC);
}

bool AwaitTick(int termination, std::int64_t deadline) {
  for (;;) {
    const std::int64_t left = deadline - NowNs();
    if (left <= 0) return true;
    // Rounded up: waking a little late is harmless, waking early would poll twice.
    pollfd watched{termination, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>((left + 999'999) / 1'000'000)) > 0) return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [rectangles, at least 1] [--draw]\n", argv[0]);
    return 2;
  }
  const int termination = TerminationDescriptor();
  if (termination < 0) {
    std::perror("signalfd");
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_idle_client: cannot open the display\n");
    return 1;
  }
  if (!XShmQueryExtension(display)) {
    std::fprintf(stderr,
                 "x11_idle_client: the X server has no MIT-SHM extension; this client measures "
                 "shared-memory puts and has nothing to show without it\n");
    XCloseDisplay(display);
    return 1;
  }
  XShmSegmentInfo segment{};
  XImage* image = CreateSharedImage(display, segment);
  if (image == nullptr) {
    std::fprintf(stderr, "x11_idle_client: no 32-bit shared-memory image of the screen\n");
    XCloseDisplay(display);
    return 1;
  }
  {
    IdleClient client(display, image, options);
    std::int64_t deadline = NowNs();
    for (std::int64_t tick = 1;; ++tick) {
      deadline += kTickNs;
      // Behind by a whole step (a stopped process): start the rhythm afresh, no catching up.
      if (NowNs() - deadline > kTickNs) deadline = NowNs() + kTickNs;
      if (!AwaitTick(termination, deadline)) break;
      client.Step(tick);
    }
  }
  XShmDetach(display, &segment);
  XSync(display, False);
  XDestroyImage(image);
  shmdt(segment.shmaddr);
  XCloseDisplay(display);
  return 0;
}
