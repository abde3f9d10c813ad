// UTF-8 (the seam's text) to and from UTF-16 (the wide-character Win32 calls).
#pragma once

#include <string>
#include <string_view>

namespace kel::platform::win32 {

// Invalid UTF-8 becomes U+FFFD, so a title or path never fails to convert.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace kel::platform::win32
