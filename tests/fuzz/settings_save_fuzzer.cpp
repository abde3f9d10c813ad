// Any settings file, then one save of any value under one of the six keys (or any key): the
// other keys read back unchanged, and a refused value leaves every byte of the file as it was.
#include <cctype>
#include <cstdlib>

#include "settings/settings_file.h"
#include "tests/fuzz/fuzz_input.h"

using namespace kel;

namespace {

constexpr std::string_view kKeys[] = {settings::kBackKindKey,      settings::kBackColorKey,
                                      settings::kMarchIntervalKey, settings::kBgmKindKey,
                                      settings::kBgmRepeatKey,     settings::kBgmFileKey};

// Names match without regard to ASCII case, so another spelling of a key is that key.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t choice = input.Byte();
  const std::string ownKey(input.Piece());
  const std::string_view key = choice < 6 * 40 ? kKeys[choice % 6] : std::string_view(ownKey);
  const std::string value(input.Piece());
  const std::string before(input.Rest());

  const std::filesystem::path file = fuzz::ScratchFolder() / "Kelvadrin.ini";
  fuzz::WriteFile(file, before);
  std::string others[6];
  for (int i = 0; i < 6; ++i) others[i] = settings::ReadIni(settings::kSection, kKeys[i], file);

  const bool stored = settings::WriteIni(settings::kSection, key, value, file);
  if (!stored && fuzz::ReadFile(file) != before) std::abort();
  for (int i = 0; i < 6; ++i) {
    if (SameName(kKeys[i], key)) continue;
    if (settings::ReadIni(settings::kSection, kKeys[i], file) != others[i]) std::abort();
  }
  return 0;
}
