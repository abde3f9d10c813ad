/*
 * Finds the program's folder and the user's settings folder. The settings folder comes from
 * XDG_CONFIG_HOME, then HOME, then the user database's home, each taken only when absolute.
 * DefaultUserSettingsFolder gathers these hints and UserSettingsFolderFrom picks among them.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/folders.h"

namespace kel::platform {

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The home folder the user database gives our user, whatever the environment says.
std::optional<std::string> HomeInUserDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it states no size, so 16384 bytes are tried first.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // The buffer doubles on ERANGE until it reaches 1 MiB; a lookup still failing then leaves found
  // null and yields nothing.
  while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (std::size_t{1} << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr || found->pw_dir == nullptr) return std::nullopt;
  return std::string(found->pw_dir);
}

bool Absolute(const std::optional<std::string>& folder) {
  // An empty or relative value counts as no folder.
  return folder && !folder->empty() && folder->front() == '/';
}

}  // namespace

std::filesystem::path UserSettingsFolderFrom(const UserFolderHints& hints) {
  if (Absolute(hints.xdgConfigHome)) {
    // XDG_CONFIG_HOME=/home/a/.cfg gives /home/a/.cfg/kelvadrin.
    return std::filesystem::path(*hints.xdgConfigHome) / "kelvadrin";
  }
  for (const auto& home : {hints.home, hints.databaseHome}) {
    if (Absolute(home)) return std::filesystem::path(*home) / ".config" / "kelvadrin";
  }
  // An empty path when no hint is absolute.
  return {};
}

std::filesystem::path DefaultProgramFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without /proc the current folder is used; should that fail too, the path is empty.
  if (error) return std::filesystem::current_path(error);
  return program.parent_path();
}

std::filesystem::path DefaultUserSettingsFolder() {
  UserFolderHints hints{Variable("XDG_CONFIG_HOME"), Variable("HOME"), std::nullopt};
  // The user database is asked only when the environment names no folder.
  if (!Absolute(hints.xdgConfigHome) && !Absolute(hints.home)) {
    hints.databaseHome = HomeInUserDatabase();
  }
  return UserSettingsFolderFrom(hints);
}

}  // namespace kel::platform
