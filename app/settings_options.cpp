/*
 * Turns option name and value pairs from the command line into a SettingsOptions record, and later
 * lays that record over loaded settings. A constant table of rules pairs each option name with a
 * description of the values it takes and a reader. ReadSettingsOption finds the rule and runs its
 * reader, which parses the text and fills the matching optional field only on success; otherwise
 * the description becomes the error text. IsSettingsOption asks the same table, and
 * ApplySettingsOptions copies only the fields that were set.
 */
#include "app/settings_options.h"

#include <array>
#include <charconv>

#include "settings/settings_file.h"

namespace kel::app {

namespace {

// The choices the settings dialog offers, each with the kind it stands for.
template <typename Kind>
struct Word {
  std::string_view text;
  Kind value;
};

// The comparison is exact and case-sensitive, so "Colour" or "CD" is refused; an unknown word
// gives nullopt.
template <typename Kind>
std::optional<Kind> OneOf(std::string_view value, std::initializer_list<Word<Kind>> words) {
  for (const Word<Kind>& word : words) {
    if (value == word.text) return word.value;
  }
  return std::nullopt;
}

// from_chars takes no leading blank or "+", and the whole text must be the number: "75" gives 75,
// while "75x" and "151" (for 50..150) give nullopt, as does an empty text. The range is checked in
// int before narrowing, so any accepted value fits int16_t.
std::optional<std::int16_t> WholeFromTo(std::string_view value, int low, int high) {
  int number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc{} || stop != end || number < low || number > high) return std::nullopt;
  return static_cast<std::int16_t>(number);
}

// Six hexadecimal digits, red first as people write colours, with or without a leading "#"; kept
// with red in the low byte, as the settings file keeps it.
std::optional<std::int32_t> Colour(std::string_view value) {
  if (value.starts_with('#')) value.remove_prefix(1);
  if (value.size() != 6) return std::nullopt;
  std::uint32_t rgb = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, rgb, 16);
  if (error != std::errc{} || stop != end) return std::nullopt;
  // Swaps the outer bytes: "#112233" parses as 0x112233 and is kept as 0x332211.
  return static_cast<std::int32_t>((rgb >> 16) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16));
}

struct Rule {
  std::string_view name;
  std::string_view needs;
  // The readers in the table capture nothing, so each converts to this function pointer and the
  // table can be constexpr.
  bool (*read)(std::string_view value, SettingsOptions& options);
};

// A rejected value leaves the field as it was, so it never clears a value given earlier; an
// accepted repeat of an option replaces it.
template <typename Field, typename Value>
bool Store(std::optional<Value> value, std::optional<Field>& field) {
  if (!value) return false;
  field = *value;
  return true;
}

constexpr std::array kRules{
    Rule{"--background", "desktop or colour",
         [](std::string_view v, SettingsOptions& o) {
           using settings::BackgroundKind;
           return Store(OneOf<BackgroundKind>(v, {{"desktop", BackgroundKind::Desktop},
                                                  {"colour", BackgroundKind::Colour}}),
                        o.backKind);
         }},
    Rule{"--colour", "a colour as RRGGBB, six hexadecimal digits (# before them or not)",
         [](std::string_view v, SettingsOptions& o) { return Store(Colour(v), o.backColor); }},
    Rule{"--spacing", "a whole number from 50 to 150",
         [](std::string_view v, SettingsOptions& o) {
           return Store(WholeFromTo(v, 50, 150), o.marchInterval);
         }},
    Rule{"--music", "none, cd or file",
         [](std::string_view v, SettingsOptions& o) {
           using settings::MusicKind;
           return Store(OneOf<MusicKind>(v, {{"none", MusicKind::None},
                                             {"cd", MusicKind::AudioCd},
                                             {"file", MusicKind::MusicFile}}),
                        o.bgmKind);
         }},
    Rule{"--music-file", "a file's name",
         [](std::string_view v, SettingsOptions& o) {
           // An empty name is refused rather than stored.
           return Store(v.empty() ? std::nullopt : std::optional<std::string>(v), o.bgmFile);
         }},
    // An audio CD holds at most 99 tracks; 0 plays the whole disc.
    Rule{"--track", "a whole number from 0 to 99",
         [](std::string_view v, SettingsOptions& o) {
           return Store(WholeFromTo(v, 0, 99), o.bgmRepeat);
         }},
};

const Rule* RuleOf(std::string_view name) {
  for (const Rule& rule : kRules) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

}  // namespace

bool IsSettingsOption(std::string_view name) {
  return RuleOf(name) != nullptr;
}

std::string ReadSettingsOption(std::string_view name, std::string_view value,
                               SettingsOptions& options) {
  const Rule* rule = RuleOf(name);
  // The text after "needs" is the rule's description, e.g. "--spacing needs a whole number from 50
  // to 150".
  if (!rule) return "unknown option \"" + std::string(name) + "\"";
  if (rule->read(value, options)) return {};
  return std::string(name) + " needs " + std::string(rule->needs);
}

void ApplySettingsOptions(const SettingsOptions& options, settings::Settings& settings) {
  if (options.backKind) settings.BackKind = *options.backKind;
  if (options.backColor) settings.BackColor = *options.backColor;
  if (options.marchInterval) settings.MarchInterval = *options.marchInterval;
  if (options.bgmRepeat) settings.BgmRepeat = *options.bgmRepeat;
  if (options.bgmKind || options.bgmFile) {
    if (options.bgmKind) settings.BgmKind = *options.bgmKind;
    // Also runs when only --music is given: the file already in the settings goes back through
    // SetMusicFile, and the kind is stored first so the settings passed to that call already hold
    // it.
    settings::SetMusicFile(options.bgmFile.value_or(settings.BgmFile), settings);
  }
}

}  // namespace kel::app
