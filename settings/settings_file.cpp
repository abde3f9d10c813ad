#include "settings/settings_file.h"

#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "forms/numbers.h"
#include "platform/platform.h"
#include "settings/ini_file.h"

namespace kel::settings {
namespace fs = std::filesystem;

namespace {

// Only regular files: a folder, a pipe or a device is never read as settings or music.
std::optional<std::string> ReadWholeFile(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

// Writes the bytes to a file beside the target and renames it over the target.
bool ReplaceFile(const fs::path& file, const std::string& bytes) {
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::file_status old = fs::status(file, error);
  if (fs::exists(old)) fs::permissions(temporary, old.permissions(), error);
  fs::rename(temporary, file, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Empty text gives the default; otherwise a number rounded down, kept only when it fits.
void LoadFloored16(std::string_view text, std::int16_t emptyValue, std::int16_t& field) {
  if (text.empty()) {
    field = emptyValue;
    return;
  }
  auto number = forms::ReadNumber(text);
  if (!number) return;
  double whole = forms::FloorWhole(*number);
  if (forms::FitsInt16(whole)) field = static_cast<std::int16_t>(whole);
}

// Empty text is black; otherwise a number rounded half to even, kept only when it fits.
void LoadColour(std::string_view text, std::int32_t& field) {
  if (text.empty()) {
    field = 0;
    return;
  }
  auto number = forms::ReadNumber(text);
  if (!number) return;
  double whole = forms::RoundHalfEven(*number);
  if (forms::FitsInt32(whole)) field = static_cast<std::int32_t>(whole);
}

// A music file that cannot be opened is forgotten, and with it the file as music source.
void LoadMusicFile(std::string text, Settings& settings) {
  settings.BgmFile = std::move(text);
  if (settings.BgmFile.empty() || FileExists(settings.BgmFile) == 0) {
    settings.BgmFile.clear();
    if (settings.BgmKind == 2) settings.BgmKind = 0;
  }
}

}  // namespace

fs::path PathFromUtf8(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string ReadIni(std::string_view section, std::string_view key, const fs::path& file) {
  try {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return {};
    return IniText(std::move(*bytes)).Value(section, key, kMaxValueBytes);
  } catch (const std::exception&) {
    return {};  // a failed read counts as a missing key
  }
}

bool WriteIni(std::string_view section, std::string_view key, std::string_view value,
              const fs::path& file) {
  try {
    std::error_code error;
    std::string bytes;
    if (fs::exists(file, error)) {
      auto existing = ReadWholeFile(file);
      if (!existing) return false;  // never replace what we could not read
      bytes = std::move(*existing);
    } else if (error) {
      return false;
    }
    IniText ini(std::move(bytes));
    return ini.Set(section, key, value) && ReplaceFile(file, ini.Bytes());
  } catch (const std::exception&) {
    return false;
  }
}

std::int16_t FileExists(std::string_view path) {
  try {
    if (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
    if (path.empty()) return 0;
    fs::path file = PathFromUtf8(path);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return 0;
    std::ifstream in(file, std::ios::binary);
    return in.is_open() ? -1 : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

SettingsLocation SettingsLocationOf(platform::Platform& platform) {
  return {platform.ProgramFolder(), platform.UserSettingsFolder()};
}

bool CanCreateFilesIn(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return false;
  fs::path probe = folder / "Kelvadrin.ini.probe";
  bool existed = fs::exists(probe, error);
  bool opened = std::ofstream(probe, std::ios::binary | std::ios::app).is_open();
  if (opened && !existed) fs::remove(probe, error);
  return opened;
}

fs::path SettingsFilePath(const SettingsLocation& location, const FolderProbe& canWrite) {
  fs::path inProgramFolder = location.programFolder / kSettingsFileName;
  std::error_code error;
  if (fs::exists(inProgramFolder, error) || location.userFolder.empty() ||
      canWrite(location.programFolder)) {
    return inProgramFolder;
  }
  return location.userFolder / kSettingsFileName;
}

fs::path SettingsFilePath(platform::Platform& platform) {
  return SettingsFilePath(SettingsLocationOf(platform));
}

void LoadSettings(Settings& settings, const fs::path& file) {
  auto read = [&](std::string_view key) { return ReadIni(kSection, key, file); };
  LoadFloored16(read(kBackKindKey), 0, settings.BackKind);
  LoadColour(read(kBackColorKey), settings.BackColor);
  LoadFloored16(read(kMarchIntervalKey), 75, settings.MarchInterval);
  LoadFloored16(read(kBgmKindKey), 0, settings.BgmKind);
  LoadFloored16(read(kBgmRepeatKey), 0, settings.BgmRepeat);
  LoadMusicFile(read(kBgmFileKey), settings);
}

void LoadSettings(Settings& settings, platform::Platform& platform) {
  LoadSettings(settings, SettingsFilePath(platform));
}

bool WriteSettingsFile(const Settings& settings, const fs::path& file) {
  using forms::SignedNumberText;
  bool stored = WriteIni(kSection, kBackKindKey, SignedNumberText(settings.BackKind), file);
  stored &= WriteIni(kSection, kBackColorKey, SignedNumberText(settings.BackColor), file);
  stored &= WriteIni(kSection, kMarchIntervalKey, SignedNumberText(settings.MarchInterval), file);
  stored &= WriteIni(kSection, kBgmKindKey, SignedNumberText(settings.BgmKind), file);
  stored &= WriteIni(kSection, kBgmRepeatKey, SignedNumberText(settings.BgmRepeat), file);
  stored &= WriteIni(kSection, kBgmFileKey, settings.BgmFile, file);
  return stored;
}

bool WriteSettingsFile(const Settings& settings, platform::Platform& platform) {
  return WriteSettingsFile(settings, SettingsFilePath(platform));
}

}  // namespace kel::settings
