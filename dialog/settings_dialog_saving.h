// What 設定 makes of the repeat box's text and of stored kinds the dialog has no option for.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/settings.h"

namespace kel::dialog {

// Shown when 設定 could not save: the dialog stays open.
inline constexpr const char* kSaveProblemText =
    "設定を保存できませんでした。\n保存先を確かめてください。";

// Text that does not read as a number (empty text too) is 0; a number is rounded half to even;
// one that does not fit 16 bits keeps the loaded value.
std::int16_t RepeatFromText(std::string_view text, std::int16_t loaded);

// The option a stored kind shows, and so what 設定 saves: the display takes any background kind
// but 0 for a colour, and plays nothing for a music kind other than 1 and 2.
settings::BackgroundKind ShownBackKind(settings::BackgroundKind stored);
settings::MusicKind ShownBgmKind(settings::MusicKind stored);

}  // namespace kel::dialog
