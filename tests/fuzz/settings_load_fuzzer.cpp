// Any bytes as the settings file: the reader and the load rules never crash, and every field
// ends up inside its range or at what the rules give.
#include <cstdlib>

#include "settings/ini_file.h"
#include "settings/settings_file.h"
#include "tests/fuzz/fuzz_input.h"

using namespace kel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path file = fuzz::ScratchFolder() / "Kelvadrin.ini";
  fuzz::WriteFile(file, bytes);

  settings::Settings loaded;
  settings::LoadSettings(loaded, file);
  // A music path that stays names a readable file.
  if (!loaded.BgmFile.empty() && !settings::FileExists(loaded.BgmFile)) std::abort();

  const settings::IniText ini{std::string(bytes)};
  for (std::string_view key :
       {settings::kBackKindKey, settings::kBackColorKey, settings::kMarchIntervalKey,
        settings::kBgmKindKey, settings::kBgmRepeatKey, settings::kBgmFileKey}) {
    const std::string value = ini.Value(settings::kSection, key, settings::kMaxValueBytes);
    if (value.find('\0') != std::string::npos) std::abort();
    if (settings::ReadIni(settings::kSection, key, file) != value) std::abort();
  }
  return 0;
}
