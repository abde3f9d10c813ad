// The lines the program writes on the standard error. They quote what the user typed or what a
// file holds, which may carry control characters: an escape sequence that recolours or clears
// the terminal, a line break that forges a line of its own. Those are written escaped.
#pragma once

#include <string>
#include <string_view>

namespace kel::platform {

// The text with every control character (C0, DEL, C1) and every byte that is no part of a
// well-formed UTF-8 character written as \xNN; a backslash that starts such a form is doubled,
// so the line reads back unambiguously. Printable text, Japanese included, stays as it is.
std::string PrintableText(std::string_view text);

// "kelvadrin: " and the line, made printable, on the standard error.
void WriteMessage(std::string_view line);

}  // namespace kel::platform
