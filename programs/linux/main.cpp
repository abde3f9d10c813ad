// The Linux program's entry: the argument text is argv[1..] joined by single blanks (one holding a
// blank in quotes), and its ports are Wayland's layer shell, for the full-screen run where the
// session offers it, and X11 (under Wayland through XWayland) for everything else.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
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

// The window a screen-saver host names for its module. XScreenSaver's settings preview adds
// --window-id ID to the module's command, so "-root --window-id ID" comes in: the window it
// names is where to draw, not the root. Its full-screen runs pass -root (or nothing) and name the
// window in XSCREENSAVER_WINDOW; that window then stands in for the root, which it covers.
// Nothing when the arguments ask for no module in a named window.
std::optional<std::string> ModuleWindow(std::span<char* const> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (IsWindowIdArgument(arguments[i])) {
      return i + 1 < arguments.size() ? std::string(arguments[i + 1]) : std::string();
    }
  }
  const char* hostWindow = std::getenv("XSCREENSAVER_WINDOW");
  if (hostWindow == nullptr || *hostWindow == '\0') return std::nullopt;
  const bool asModule =
      arguments.empty() || std::any_of(arguments.begin(), arguments.end(), IsRootArgument);
  if (!asModule) return std::nullopt;
  char* end = nullptr;
  const unsigned long long id = std::strtoull(hostWindow, &end, 0);
  // A value that is no number names no window, so the program ends instead of covering
  // the screen behind the host's back.
  const bool number = end != hostWindow && *end == '\0' && hostWindow[0] != '-';
  return std::to_string(number ? id : 0);
}

// The words joined by blanks (one holding a blank in quotes). The module's words become one
// "-window-id ID" where the first of them stood; the rest, such as the settings options a host's
// settings pane adds, keep their places.
std::string ArgumentText(std::span<char* const> arguments) {
  const std::optional<std::string> window = ModuleWindow(arguments);
  std::string text;
  auto add = [&text](std::string_view word) {
    if (!text.empty()) text += ' ';
    text += word;
  };
  if (window && arguments.empty()) add("-window-id " + kel::app::QuoteArgument(*window));
  bool placed = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const bool windowId = IsWindowIdArgument(arguments[i]);
    if (window && (windowId || IsRootArgument(arguments[i]))) {
      if (!placed) add("-window-id " + kel::app::QuoteArgument(*window));
      placed = true;
      if (windowId) ++i;  // its id is in the window's words already
      continue;
    }
    add(kel::app::QuoteArgument(arguments[i]));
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
