// The ports a program offers, and the choice of the one a run draws on. The choice is made once,
// at start-up: the first port, in the program's order, that serves the run and opens here,
// unless --backend names one.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kel::app {

struct Port {
  std::string name;  // as --backend takes it: "x11", "wayland", "win32"
  // Opens the port; nothing when it cannot draw here. Either way `why` says why, in a few words
  // ("wayland-1 offers the layer shell", "WAYLAND_DISPLAY is not set").
  std::function<std::unique_ptr<platform::Platform>(std::string& why)> open;
  // It draws only the full-screen run; the dialog, the preview and a host's window need another.
  bool fullScreenOnly = false;
};

struct PortChoice {
  std::unique_ptr<platform::Platform> platform;  // nothing when no port can draw the run
  std::string name;                              // the port chosen
  // One line: why not each port before it, and why this one ("wayland: WAYLAND_DISPLAY is not
  // set; x11: the X display :0").
  std::string why;
};

// `forced` is the name --backend gave, empty when none: then only that port is tried, and only
// for a run it can draw.
PortChoice ChoosePort(std::span<const Port> ports, bool fullScreenRun, std::string_view forced);

// Whether a port of that name is offered.
bool OffersPort(std::span<const Port> ports, std::string_view name);

}  // namespace kel::app
