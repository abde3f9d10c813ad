// The argument text of a Windows command line: what follows the program's path and the blanks
// after it, so that its first character is the first character of the first argument.
#pragma once

#include <string_view>

namespace kel::platform::win32 {

std::wstring_view ArgumentText(std::wstring_view commandLine);

}  // namespace kel::platform::win32
