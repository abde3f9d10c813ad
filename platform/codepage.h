// Code page 932 (Shift_JIS) conversion for text stored in the settings file and handed to the
// multimedia layer. Both builds must give the same bytes, so the tables are the OS's own CP932
// (iconv's CP932 on Linux, the system conversion on Windows), never the locale's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kel::platform {

// nullopt when the text holds a character code page 932 cannot represent.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
// Bytes that are not valid CP932 become U+FFFD, so reading never fails.
std::string Cp932ToUtf8(std::string_view cp932);

}  // namespace kel::platform
