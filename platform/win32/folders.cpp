// The program's folder from its module path; the user's settings under the roaming profile.
#include <windows.h>
// after windows.h, which it builds on
#include <shlobj.h>

#include <string>

#include "platform/folders.h"

namespace kel::platform {

std::filesystem::path DefaultProgramFolder() {
  // Paths may exceed MAX_PATH; grow until the whole name fits.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
}

std::filesystem::path DefaultUserSettingsFolder() {
  PWSTR roaming = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming))) {
    folder = std::filesystem::path(roaming) / L"Kelvadrin";
  }
  CoTaskMemFree(roaming);
  return folder;
}

}  // namespace kel::platform
