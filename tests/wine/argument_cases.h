// Command lines and the argument text the program must see, shared by the Linux unit test and
// the check that runs under Wine.
#pragma once

#include <string_view>

namespace kel::tests {

struct ArgumentCase {
  std::wstring_view commandLine;
  std::wstring_view argumentText;
};

inline constexpr ArgumentCase kArgumentCases[] = {
    {L"Kelvadrin.scr /s", L"/s"},
    {L"C:\\Windows\\Kelvadrin.scr  /p 1234", L"/p 1234"},
    {L"\"C:\\Program Files\\Kelvadrin\\Kelvadrin.scr\" /c:4567", L"/c:4567"},
    // The quotes end the path even without a blank after them.
    {L"\"C:\\Program Files\\Kelvadrin\\Kelvadrin.scr\"/s", L"/s"},
    {L"\"C:\\Program Files\\Kelvadrin\\Kelvadrin.scr\"", L""},
    {L"Kelvadrin.scr", L""},
    {L"Kelvadrin.scr \t /S", L"/S"},
    {L"\"C:\\日本語\\Kelvadrin.scr\" -s extra  words ", L"-s extra  words "},
    {L"\"unterminated /s", L""},
    {L"", L""},
};

}  // namespace kel::tests
