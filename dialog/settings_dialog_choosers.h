// What the colour and file choosers hand back, as the dialog keeps it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace kel::dialog {

// Shown in place of the music file's name when the chosen file's path cannot be kept.
inline constexpr const char* kNameNotKeptNotice =
    "このファイル名は保存できません。名前を変えるか、別の場所に移してください。";

// The chooser's pixel (0x00RRGGBB) as a colour value (red in the low byte).
std::int32_t ColourValueOf(platform::Pixel pixel);

// Whether a chosen path fits the chooser's file buffer: code page 932 can hold it, and it takes
// at most 254 bytes there (the buffer's 255 with its terminating zero).
bool FitsFileBuffer(std::string_view path);

}  // namespace kel::dialog
