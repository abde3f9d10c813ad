#include "app/run_mode.h"

#include <cctype>

#include "basic/numbers.h"

namespace kel::app {

std::string ModeLetter(std::string_view argumentText) {
  if (argumentText.size() < 2) return {};
  return std::string(1,
                     static_cast<char>(std::toupper(static_cast<unsigned char>(argumentText[1]))));
}

RunRequest ReadRunRequest(std::string_view argumentText) {
  const std::string letter = ModeLetter(argumentText);
  if (letter == "P") {
    // The first three characters (normally "/", the letter and a blank) are skipped whatever
    // they are.
    const std::string_view number = argumentText.size() > 3 ? argumentText.substr(3) : "";
    return {RunMode::Preview, static_cast<std::uint32_t>(basic::CLng(basic::Val(number)))};
  }
  if (letter == "C") return {RunMode::Dialog};
  if (letter == "S" || argumentText.empty()) return {RunMode::Display};
  return {RunMode::EndAtOnce};
}

}  // namespace kel::app
