// Code points of UTF-8 text as it crosses the seam; a broken sequence is one U+FFFD, so text
// from a settings file or a file name never stops the drawing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kel::platform {

std::vector<char32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t codePoint);

}  // namespace kel::platform
