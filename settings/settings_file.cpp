#include "settings/settings_file.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <random>
#include <utility>
#include <variant>

#include "classic_rules/numbers.h"
#include "platform/durable_files.h"
#include "platform/outside_files.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "settings/stored_path.h"

namespace kel::settings {
namespace fs = std::filesystem;

namespace {

// No settings file written by hand, let alone by the dialog, comes near this.
constexpr std::uintmax_t kMaxSettingsFileBytes = std::uintmax_t{16} << 20;

// Only regular files: a folder, a pipe or a device is never read as settings, even one swapped
// in after a look at the name.
std::optional<std::string> ReadWholeFile(const fs::path& file) {
  platform::OutsideFileBytes read = platform::ReadOutsideFile(file, kMaxSettingsFileBytes);
  if (auto* bytes = std::get_if<std::string>(&read)) return std::move(*bytes);
  return std::nullopt;
}

// A name beside the file that no other save uses at the same time.
fs::path TemporaryNameFor(const fs::path& file) {
  static std::random_device entropy;
  static std::atomic<unsigned> counter{0};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".tmp-%08x%04x", entropy(), counter++ & 0xFFFFu);
  fs::path temporary = file;
  temporary += suffix;
  return temporary;
}

// A save that never finished (a crash, a power cut) leaves its temporary file behind; the
// next save, holding the lock, knows no other save is writing one and removes it.
void RemoveUnfinishedSaves(const fs::path& file) {
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code error;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (fs::directory_iterator entries(folder, error), end; !error && entries != end;
       entries.increment(error)) {
    std::error_code ignored;
    if (entries->path().filename().string().starts_with(prefix) &&
        entries->is_regular_file(ignored)) {
      fs::remove(entries->path(), ignored);
    }
  }
}

// Writes the bytes to a new file beside the target, on the disk before it is renamed over the
// target, so a crash or a failed write leaves either the old file or the new one whole.
bool ReplaceFile(const fs::path& file, const std::string& bytes) {
  std::error_code error;
  const fs::path temporary = TemporaryNameFor(file);
  // A file that is there already is replaced by one of its owner, group and permissions.
  const bool replacing = fs::exists(file, error);
  if (error) return false;
  if (!(replacing ? platform::CreateFileLike(temporary, bytes, file)
                  : platform::CreateFileDurably(temporary, bytes))) {
    return false;
  }
  fs::rename(temporary, file, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  platform::FlushFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
  return true;
}

// A settings file kept elsewhere through a symbolic link is written where the link points, so
// the link stays. Links may name links, relative to their own folder. Nothing when another user
// could choose where the bytes go: a link of theirs, or one in a folder they may change.
std::optional<fs::path> FinalTarget(fs::path file) {
  std::error_code error;
  for (int hop = 0; hop < 40 && fs::is_symlink(file, error); ++hop) {
    if (!platform::NoOtherUserSteers(file)) return std::nullopt;
    const fs::path target = fs::read_symlink(file, error);
    if (error) break;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return file;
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
  auto number = classic_rules::ReadNumber(text);
  if (!number) return;
  double whole = classic_rules::FloorWhole(*number);
  if (classic_rules::FitsInt16(whole)) field = static_cast<std::int16_t>(whole);
}

// A kind is read as the number it is stored as; empty text is 0.
template <typename Kind>
void LoadKind(std::string_view text, Kind (*kindOf)(std::int16_t), Kind& field) {
  std::int16_t stored = StoredNumber(field);
  LoadFloored16(text, 0, stored);
  field = kindOf(stored);
}

// Empty text is black; otherwise a number rounded half to even, kept only when it fits.
void LoadColour(std::string_view text, std::int32_t& field) {
  if (text.empty()) {
    field = 0;
    return;
  }
  auto number = classic_rules::ReadNumber(text);
  if (!number) return;
  double whole = classic_rules::RoundHalfEven(*number);
  if (classic_rules::FitsInt32(whole)) field = static_cast<std::int32_t>(whole);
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
  const IniEntry entry{key, std::string(value)};
  return WriteIniValues(section, std::span<const IniEntry>(&entry, 1), file);
}

bool WriteIniValues(std::string_view section, std::span<const IniEntry> entries,
                    const fs::path& file) {
  try {
    const std::optional<fs::path> linked = FinalTarget(file);
    if (!linked) return false;
    const fs::path& target = *linked;
    std::error_code error;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    // Judged once the folder is there: a folder other users may change is never written in.
    if (!platform::NoOtherUserSteers(target)) return false;
    // Read, change and replace under the lock, so two saves never interleave.
    const platform::ReplaceLock lock(target);
    if (!lock.Held()) return false;
    // A file the user marked read-only is kept as it is.
    if (!platform::MayWriteFile(target)) return false;
    RemoveUnfinishedSaves(target);
    std::string bytes;
    if (fs::exists(target, error)) {
      auto existing = ReadWholeFile(target);
      if (!existing) return false;  // never replace what we could not read
      bytes = std::move(*existing);
    } else if (error) {
      return false;
    }
    IniText ini(std::move(bytes));
    bool everyValue = true;
    bool anyValue = false;
    for (const IniEntry& entry : entries) {
      const bool stored = ini.Set(section, entry.key, entry.value);
      everyValue &= stored;
      anyValue |= stored;
    }
    return anyValue && ReplaceFile(target, ini.Bytes()) && everyValue;
  } catch (const std::exception&) {
    return false;
  }
}

bool FileExists(std::string_view path) {
  try {
    if (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
    if (path.empty()) return false;
    return platform::OpensAsRegularFile(PathFromUtf8(path));
  } catch (const std::exception&) {
    return false;
  }
}

void SetMusicFile(std::string path, Settings& settings) {
  settings.BgmFile = std::move(path);
  if (!settings.BgmFile.empty() && !FileExists(settings.BgmFile)) {
    if (auto found = FindByStoredBytes(settings.BgmFile)) settings.BgmFile = std::move(*found);
  }
  if (settings.BgmFile.empty() || !FileExists(settings.BgmFile)) {
    settings.BgmFile.clear();
    if (settings.BgmKind == MusicKind::MusicFile) settings.BgmKind = MusicKind::None;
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
  LoadKind(read(kBackKindKey), BackgroundKindOf, settings.BackKind);
  LoadColour(read(kBackColorKey), settings.BackColor);
  LoadFloored16(read(kMarchIntervalKey), 75, settings.MarchInterval);
  LoadKind(read(kBgmKindKey), MusicKindOf, settings.BgmKind);
  LoadFloored16(read(kBgmRepeatKey), 0, settings.BgmRepeat);
  SetMusicFile(read(kBgmFileKey), settings);
}

void LoadSettings(Settings& settings, platform::Platform& platform) {
  LoadSettings(settings, SettingsFilePath(platform));
}

bool WriteSettingsFile(const Settings& settings, const fs::path& file) {
  using classic_rules::SignedNumberText;
  const IniEntry entries[] = {
      {kBackKindKey, SignedNumberText(StoredNumber(settings.BackKind))},
      {kBackColorKey, SignedNumberText(settings.BackColor)},
      {kMarchIntervalKey, SignedNumberText(settings.MarchInterval)},
      {kBgmKindKey, SignedNumberText(StoredNumber(settings.BgmKind))},
      {kBgmRepeatKey, SignedNumberText(settings.BgmRepeat)},
      {kBgmFileKey, settings.BgmFile},
  };
  return WriteIniValues(kSection, entries, file);
}

bool WriteSettingsFile(const Settings& settings, platform::Platform& platform) {
  return WriteSettingsFile(settings, SettingsFilePath(platform));
}

}  // namespace kel::settings
