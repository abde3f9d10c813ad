// The settings file "Kelvadrin.ini": where it lives, the profile helpers that read and write
// it, and the loader that fills Settings from it. Text in the program is UTF-8; the file holds
// code page 932.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace kel::platform {
class Platform;
}

namespace kel::settings {

inline constexpr std::string_view kSettingsFileName = "Kelvadrin.ini";
inline constexpr std::string_view kSection = "Section";
// The six keys, in the order they are read and written.
inline constexpr std::string_view kBackKindKey = "背景区分";
inline constexpr std::string_view kBackColorKey = "背景色";
inline constexpr std::string_view kMarchIntervalKey = "行進間隔";
inline constexpr std::string_view kBgmKindKey = "BGM区分";
inline constexpr std::string_view kBgmRepeatKey = "BGMﾘﾋﾟｰﾄ";
inline constexpr std::string_view kBgmFileKey = "BGMﾌｧｲﾙ";

// ReadIni gives at most this many bytes of a stored value, counted in the file's encoding.
inline constexpr std::size_t kMaxValueBytes = 255;

// The key's value in that section of the file; empty when the file, section or key is missing
// or cannot be read. Never fails.
std::string ReadIni(std::string_view section, std::string_view key,
                    const std::filesystem::path& file);

// Stores the value under the key, creating the file (and its folder) and the section when
// they are missing; every other byte of the file stays. The new file is written beside the old
// one and renamed over it, so a failed write leaves the old file whole. A value holding CR, LF
// or NUL, or text with no form in code page 932, is refused and the key keeps its old value.
// Returns whether the value was stored; the program ignores it, as a failed write is not
// reported.
bool WriteIni(std::string_view section, std::string_view key, std::string_view value,
              const std::filesystem::path& file);

// Several keys of one section in one locked read, change and replace, in the order given, so a
// save is never left half done on the disk. A refused value is passed over and the others are
// still stored. Returns whether every value was stored.
struct IniEntry {
  std::string_view key;
  std::string value;
};
bool WriteIniValues(std::string_view section, std::span<const IniEntry> entries,
                    const std::filesystem::path& file);

// Whether the path names a file that can be opened for reading: not a missing file, a folder,
// one without access or an empty path. One trailing "\" (or "/") is dropped first.
bool FileExists(std::string_view path);

// The music file, kept only when it can be opened: otherwise it is forgotten, and with it the
// file as music source (a music file's BgmKind becomes None).
void SetMusicFile(std::string path, Settings& settings);

// The two folders the settings file may live in.
struct SettingsLocation {
  std::filesystem::path programFolder;  // the folder holding the program file
  std::filesystem::path userFolder;     // the per-user settings folder the port names
};

SettingsLocation SettingsLocationOf(platform::Platform& platform);

// Whether the program may create files in a folder.
using FolderProbe = std::function<bool(const std::filesystem::path& folder)>;
// Tries it: creates a probe file there and removes it again.
bool CanCreateFilesIn(const std::filesystem::path& folder);

// "Kelvadrin.ini" in the program's folder when that file exists or the folder takes new files;
// otherwise in the per-user folder, so a read-only install still keeps its settings.
std::filesystem::path SettingsFilePath(const SettingsLocation& location,
                                       const FolderProbe& canWrite = CanCreateFilesIn);
std::filesystem::path SettingsFilePath(platform::Platform& platform);

// Fills the record from the file, key by key; never fails and never creates the file.
void LoadSettings(Settings& settings, const std::filesystem::path& file);
void LoadSettings(Settings& settings, platform::Platform& platform);

// Writes the six keys in order, numbers in their signed form (" 75"), the path unchanged, in one
// locked write. Returns whether every key was stored.
bool WriteSettingsFile(const Settings& settings, const std::filesystem::path& file);
bool WriteSettingsFile(const Settings& settings, platform::Platform& platform);

// Paths in the program are UTF-8 text.
std::filesystem::path PathFromUtf8(std::string_view utf8);

}  // namespace kel::settings
