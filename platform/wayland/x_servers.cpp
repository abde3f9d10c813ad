#include "platform/wayland/x_servers.h"

#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace kel::platform::wayland {

namespace {

// The names X servers run under (a process's comm).
constexpr std::array<std::string_view, 8> kXServers = {"Xwayland", "Xorg",  "X",    "Xvfb",
                                                       "Xephyr",   "Xnest", "Xvnc", "Xtigervnc"};

}  // namespace

bool AnXServerRuns(const std::filesystem::path& processes) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(processes, error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    if (!std::getline(comm, command)) continue;
    for (const std::string_view server : kXServers) {
      if (command == server) return true;
    }
  }
  // A process table that cannot be read tells nothing: ask the X side as before.
  return static_cast<bool>(error);
}

}  // namespace kel::platform::wayland
