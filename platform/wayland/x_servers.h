// Whether any X server runs on this machine, told from the process table without asking one.
// A compositor that starts XWayland only for its first X client (sway's default) would start it
// for the question alone, which holds up the first frame for as long; while no X server runs,
// no settings dialog can be open on one.
#pragma once

#include <filesystem>

namespace kel::platform::wayland {

bool AnXServerRuns(const std::filesystem::path& processes = "/proc");

}  // namespace kel::platform::wayland
