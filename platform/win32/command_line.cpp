#include "platform/win32/command_line.h"

namespace kel::platform::win32 {

namespace {
bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}
}  // namespace

std::wstring_view ArgumentText(std::wstring_view commandLine) {
  std::size_t at = 0;
  // A quoted program path may hold blanks; an unquoted one ends at the first blank.
  if (!commandLine.empty() && commandLine.front() == L'"') {
    const std::size_t closing = commandLine.find(L'"', 1);
    at = closing == std::wstring_view::npos ? commandLine.size() : closing + 1;
  } else {
    while (at < commandLine.size() && !IsBlank(commandLine[at])) ++at;
  }
  while (at < commandLine.size() && IsBlank(commandLine[at])) ++at;
  return commandLine.substr(at);
}

}  // namespace kel::platform::win32
