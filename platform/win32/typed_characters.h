// Characters typed on the keyboard as the window receives them (UTF-16 units, or whole code
// points), turned into the UTF-8 text the forms runtime takes.
#pragma once

#include <optional>
#include <string>

namespace kel::platform::win32 {

class TypedCharacters {
 public:
  // One UTF-16 unit of a typed character. A character outside the basic plane arrives as two
  // units; the first is held until the second comes. Nothing is returned for a control
  // character (Backspace, Tab, Enter, Escape, Ctrl+letter: those are keys) or a broken pair.
  std::optional<std::string> Take(char16_t unit);

  // A whole code point, as an input method may send it.
  static std::optional<std::string> OfCodePoint(char32_t code);

 private:
  char16_t pendingHigh_ = 0;
};

}  // namespace kel::platform::win32
