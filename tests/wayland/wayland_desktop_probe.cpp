// Takes the desktop's picture through the Wayland port, as the full-screen run does before its
// surfaces show, for the scripted tests:
//
//   wayland_desktop_probe [--no-compositor-copies | --x11] PICTURE.ppm
//
// --x11 takes it through the X11 port instead, as a run on XWayland does.
// Prints "copied WIDTHxHEIGHT in N ms" and writes the picture; "no wayland: REASON" when the
// port cannot start.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/wayland/wayland_port.h"
#include "platform/x11/x11_port.h"

namespace {

using namespace kel::platform;

class NoMusic final : public Multimedia {
 public:
  MciReply SendCommand(std::string_view, std::size_t) override { return {263, {}}; }
  std::string ErrorText(std::uint32_t) override { return {}; }
  bool PlayLoopingSound(std::string_view) override { return false; }
  void StopSound() override {}
  int WaveOutputDeviceCount() override { return 0; }
};

void WritePpm(const SharedPixels& pixels, const char* path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << pixels.width << ' ' << pixels.height << "\n255\n";
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const Pixel p = pixels.pixels.get()[static_cast<std::ptrdiff_t>(y) * pixels.stride + x];
      const char rgb[] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                          static_cast<char>(p)};
      out.write(rgb, 3);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  WaylandOptions options;
  int next = 1;
  bool x11 = false;
  if (argc > next && std::string(argv[next]) == "--no-compositor-copies") {
    options.compositorCopies = false;
    ++next;
  } else if (argc > next && std::string(argv[next]) == "--x11") {
    x11 = true;
    ++next;
  }
  if (argc <= next) {
    std::fprintf(stderr,
                 "usage: wayland_desktop_probe [--no-compositor-copies | --x11] PICTURE.ppm\n");
    return 2;
  }
  std::string whyNot;
  const auto os = x11 ? x11::OpenX11Platform(std::make_unique<NoMusic>(), whyNot)
                      : CreateWaylandPlatform(std::make_unique<NoMusic>(), options, whyNot);
  if (!os) {
    std::printf("no %s: %s\n", x11 ? "x11" : "wayland", whyNot.c_str());
    return 1;
  }
  const PixelSize screen = os->ScreenSize();
  const auto started = std::chrono::steady_clock::now();
  const SharedPixels copy = os->CopyDesktop({0, 0, screen.width, screen.height}, {});
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  if (!copy) {
    std::printf("no picture\n");
    return 1;
  }
  WritePpm(copy, argv[next]);
  std::printf("copied %dx%d in %lld ms\n", copy.width, copy.height,
              static_cast<long long>(took.count()));
  return 0;
}
