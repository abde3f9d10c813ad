// The program's entry on Linux: the argument text is argv[1..] joined by single blanks.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "app/record.h"
#include "app/vostrel_b.h"
#include "platform/native.h"
#include "platform/wayland/wayland_port.h"
#include "platform/x11/start_up_input.h"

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
    text += argument;
  }
  return text;
}

enum class Backend { Chosen, X11, Wayland };

// Words of our own on Linux only, taken out before the host's argument text is made.
struct LinuxWords {
  Backend backend = Backend::Chosen;
  bool verbose = false;
  std::string problem;
  std::vector<char*> rest;
};

LinuxWords TakeLinuxWords(std::span<char* const> arguments) {
  LinuxWords words;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (word == "--verbose") {
      words.verbose = true;
      continue;
    }
    std::string_view value;
    if (word == "--backend") {
      value = i + 1 < arguments.size() ? std::string_view(arguments[++i]) : std::string_view();
    } else if (word.starts_with("--backend=")) {
      value = word.substr(std::string_view("--backend=").size());
    } else {
      words.rest.push_back(arguments[i]);
      continue;
    }
    if (value == "x11") {
      words.backend = Backend::X11;
    } else if (value == "wayland") {
      words.backend = Backend::Wayland;
    } else {
      words.problem = "--backend needs x11 or wayland";
    }
  }
  return words;
}

constexpr char kLinuxUsage[] =
    "On Linux:\n"
    "  --backend x11|wayland  the full-screen run on X11, or on Wayland's layer shell;\n"
    "                     by itself it takes Wayland's when the session offers it\n"
    "  --verbose          with --help: which the full-screen run would take here, and why\n";

// The port for this start. The full-screen run takes Wayland's layer shell when the session
// offers it (covering every output, the desktop from the compositor); everything else, and a
// session without it (GNOME), takes X11, under Wayland through XWayland.
struct PortChoice {
  std::unique_ptr<kel::platform::Platform> wayland;  // nothing: X11, unless `refused`
  bool refused = false;
  std::string why;
};

PortChoice ChoosePort(Backend backend, bool fullScreen) {
  using namespace kel::platform;
  if (!fullScreen) return {nullptr, false, "x11: only the full-screen run has a Wayland port"};
  if (backend == Backend::X11) return {nullptr, false, "x11: asked for with --backend x11"};
  WaylandOptions options;
  // The settings dialog runs on X11 (XWayland): that is where a start looks for it.
  options.topLevelWindowExists = [x11Side =
                                      std::shared_ptr<Platform>()](std::string_view title) mutable {
    if (!x11Side) x11Side = CreateNativePlatform();
    return x11Side && x11Side->TopLevelWindowExists(title);
  };
  std::string whyNot;
  if (auto wayland = CreateWaylandPlatform(CreateNativeMultimedia(), std::move(options), whyNot)) {
    return {std::move(wayland), false,
            std::string("wayland: ") + std::getenv("WAYLAND_DISPLAY") + " offers the layer shell"};
  }
  if (backend == Backend::Wayland) {
    return {nullptr, true, "wayland: asked for with --backend wayland, but " + whyNot};
  }
  return {nullptr, false, "x11: " + whyNot};
}

std::unique_ptr<kel::platform::Platform> MakePort(Backend backend, bool fullScreen) {
  PortChoice choice = ChoosePort(backend, fullScreen);
  if (choice.wayland) return std::move(choice.wayland);
  if (choice.refused) {
    std::fprintf(stderr, "kelvadrin: %s\n", choice.why.c_str());
    return nullptr;
  }
  // Whatever the user presses from now on must end the run.
  if (fullScreen) kel::platform::x11::HoldInputFromTheStart();
  return kel::platform::CreateNativePlatform();
}

}  // namespace

int main(int argc, char** argv) {
  const LinuxWords words =
      TakeLinuxWords({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)});
  if (!words.problem.empty()) {
    std::fprintf(stderr, "kelvadrin: %s (see --help)\n", words.problem.c_str());
    return kel::app::kExitBadArguments;
  }
  bool fullScreen = false;
  const int status = kel::app::RunProgram(
      [&] {
        std::string text = ArgumentText(words.rest);
        fullScreen = text.empty() || kel::app::ModeLetter(text) == "S";
        return text;
      },
      {[&] { return MakePort(words.backend, fullScreen); }, &kel::app::RecordRun});
  if (kel::app::ParseOurArguments(ArgumentText(words.rest)).kind ==
      kel::app::OurArguments::Kind::Help) {
    std::fputs(kLinuxUsage, stdout);
    if (words.verbose) {
      std::printf("The full-screen run here: %s\n", ChoosePort(words.backend, true).why.c_str());
    }
  }
  return status;
}
