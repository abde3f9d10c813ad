#include "app/run_mode.h"

#include <cctype>
#include <cstdint>
#include <optional>

#include "classic_rules/failure.h"
#include "classic_rules/numbers.h"

namespace kel::app {

namespace {

// "0x" and hexadecimal digits, as xwininfo and the hosts print a window's id; read up to the
// first character that is no digit, as the decimal number is. nullopt when the text does not
// start with "0x" after its blanks.
std::optional<std::uint32_t> HexWindowId(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos || text.size() < start + 2 || text[start] != '0' ||
      (text[start + 1] != 'x' && text[start + 1] != 'X')) {
    return std::nullopt;
  }
  std::uint64_t id = 0;
  for (std::size_t i = start + 2; i < text.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) break;
    id = id * 16 + static_cast<std::uint64_t>(digit);
    if (id > 0xFFFFFFFFu) throw classic_rules::Failure("Overflow");
  }
  return static_cast<std::uint32_t>(id);
}

}  // namespace

std::string ModeLetter(std::string_view argumentText) {
  if (argumentText.size() < 2) return {};
  return std::string(1,
                     static_cast<char>(std::toupper(static_cast<unsigned char>(argumentText[1]))));
}

RunMode ModeOf(std::string_view argumentText) {
  const std::string letter = ModeLetter(argumentText);
  if (letter == "P") return RunMode::Preview;
  if (letter == "C") return RunMode::Dialog;
  if (letter == "S" || argumentText.empty()) return RunMode::Display;
  return RunMode::EndAtOnce;
}

RunRequest ReadRunRequest(std::string_view argumentText) {
  const RunMode mode = ModeOf(argumentText);
  if (mode == RunMode::Preview) {
    // The first three characters (normally "/", the letter and a blank) are skipped whatever
    // they are.
    const std::string_view number = argumentText.size() > 3 ? argumentText.substr(3) : "";
    if (const auto hex = HexWindowId(number)) return {RunMode::Preview, *hex};
    return {RunMode::Preview,
            static_cast<std::uint32_t>(classic_rules::CLng(classic_rules::Val(number)))};
  }
  return {mode};
}

}  // namespace kel::app
