// Where the program file lives and where a user's own settings go, as the OS defines them.
// Ports and the headless port alike start from these.
#pragma once

#include <filesystem>

namespace kel::platform {

std::filesystem::path DefaultProgramFolder();
std::filesystem::path DefaultUserSettingsFolder();

}  // namespace kel::platform
