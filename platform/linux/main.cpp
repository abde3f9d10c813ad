// The Linux program's entry: the argument text is argv[1..] joined by single blanks (one holding a
// blank in quotes), and its ports are Wayland's layer shell, for the full-screen run where the
// session offers it, and X11 (under Wayland through XWayland) for everything else.
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "app/record.h"
#include "platform/linux/audio/linux_media.h"
#include "platform/wayland/wayland_port.h"
#include "platform/x11/start_up_input.h"
#include "platform/x11/x11_port.h"

namespace {

bool IsRootArgument(std::string_view argument) {
  return argument == "-root" || argument == "--root";
}

bool IsWindowIdArgument(std::string_view argument) {
  return argument == "-window-id" || argument == "--window-id";
}

// XScreenSaver's settings preview runs the module's command with --window-id ID added, so
// "-root --window-id ID" comes in: the window it names is where to draw, not the root.
std::string NamedWindowArgumentText(std::span<char* const> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!IsWindowIdArgument(arguments[i])) continue;
    for (std::size_t j = 0; j < arguments.size(); ++j) {
      if (j != i && j != i + 1 && !IsRootArgument(arguments[j])) return {};
    }
    return i + 1 < arguments.size() ? "-window-id " + std::string(arguments[i + 1]) : "-window-id";
  }
  return {};
}

// A screen-saver host names the window to draw in through XSCREENSAVER_WINDOW and may also
// pass -root; that window then stands in for the root, which the host's own window covers.
std::string HostedArgumentText(std::span<char* const> arguments, const char* hostWindow) {
  for (const char* argument : arguments) {
    if (!IsRootArgument(argument)) return {};
  }
  char* end = nullptr;
  const unsigned long long id = std::strtoull(hostWindow, &end, 0);
  // A value that is no number names no window, so the program ends instead of covering
  // the screen behind the host's back.
  const bool number = end != hostWindow && *end == '\0' && hostWindow[0] != '-';
  return "-window-id " + std::to_string(number ? id : 0);
}

std::string ArgumentText(std::span<char* const> arguments) {
  if (std::string named = NamedWindowArgumentText(arguments); !named.empty()) return named;
  if (const char* hostWindow = std::getenv("XSCREENSAVER_WINDOW");
      hostWindow != nullptr && *hostWindow != '\0') {
    if (std::string hosted = HostedArgumentText(arguments, hostWindow); !hosted.empty()) {
      return hosted;
    }
  }
  std::string text;
  for (const char* argument : arguments) {
    if (!text.empty()) text += ' ';
    text += kel::app::QuoteArgument(argument);
  }
  return text;
}

// The settings dialog runs on X11 (XWayland): that is where a start on Wayland looks for it.
kel::platform::Platform* X11Side() {
  static std::unique_ptr<kel::platform::Platform> x11Side;
  if (!x11Side) {
    std::string whyNot;
    x11Side = kel::platform::x11::OpenX11Platform(kel::platform::CreateLinuxMultimedia(), whyNot);
  }
  return x11Side.get();
}

bool X11WindowExists(std::string_view title) {
  kel::platform::Platform* x11Side = X11Side();
  return x11Side != nullptr && x11Side->TopLevelWindowExists(title);
}

bool X11DialogClaim(kel::platform::DialogClaim how) {
  kel::platform::Platform* x11Side = X11Side();
  return x11Side == nullptr || x11Side->ClaimSettingsDialog(how);
}

std::vector<kel::app::Port> Ports(const bool& fullScreenRun) {
  using namespace kel::platform;
  return {
      {"wayland",
       [](std::string& why) {
         WaylandOptions options;
         options.topLevelWindowExists = &X11WindowExists;
         options.claimSettingsDialog = &X11DialogClaim;
         auto wayland = CreateWaylandPlatform(CreateLinuxMultimedia(), std::move(options), why);
         if (wayland) why = std::string(std::getenv("WAYLAND_DISPLAY")) + " offers the layer shell";
         return wayland;
       },
       /*fullScreenOnly=*/true},
      {"x11",
       [&fullScreenRun](std::string& why) {
         // Whatever the user presses from now on must end the run.
         if (fullScreenRun) x11::HoldInputFromTheStart();
         return x11::OpenX11Platform(CreateLinuxMultimedia(), why);
       }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char* const> arguments(argv + 1,
                                         static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  bool fullScreenRun = false;
  return kel::app::RunProgram(
      [&] {
        std::string text = ArgumentText(arguments);
        fullScreenRun = kel::app::IsFullScreenRun(text);
        return text;
      },
      {Ports(fullScreenRun), &kel::app::RecordRun});
}
