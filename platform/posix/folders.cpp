#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/folders.h"

namespace kel::platform {

std::filesystem::path DefaultProgramFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error);
  return program.parent_path();
}

std::filesystem::path DefaultUserSettingsFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    return std::filesystem::path(config) / "kelvadrin";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / "kelvadrin";
  }
  return std::filesystem::path("/tmp") / "kelvadrin";
}

}  // namespace kel::platform
