// What 設定 makes of the repeat box's text.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel::dialog {

// Text that does not read as a number (empty text too) is 0; a number is rounded half to even;
// one that does not fit 16 bits keeps the loaded value.
std::int16_t RepeatFromText(std::string_view text, std::int16_t loaded);

}  // namespace kel::dialog
