// Where the program file lives and where a user's own settings go, as the OS defines them.
// Ports and the headless port alike start from these.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kel::platform {

std::filesystem::path DefaultProgramFolder();
// Empty when the system names no folder of the user's own.
std::filesystem::path DefaultUserSettingsFolder();

// What a POSIX system says of the user's folders: the two variables (nullopt when unset) and
// the home folder in the user database (nullopt when the user has no entry there).
struct UserFolderHints {
  std::optional<std::string> xdgConfigHome;
  std::optional<std::string> home;
  std::optional<std::string> databaseHome;
};

// The per-user settings folder on a POSIX system: "kelvadrin" in $XDG_CONFIG_HOME, else in
// .config of $HOME, else of the home folder in the user database; only absolute paths count.
// Empty when none is known: settings are then never put in a folder other users share.
std::filesystem::path UserSettingsFolderFrom(const UserFolderHints& hints);

}  // namespace kel::platform
