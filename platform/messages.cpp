#include "platform/messages.h"

#include <cstdio>

namespace kel::platform {

namespace {

// The length of the well-formed UTF-8 character at text[at], 0 when the byte starts none.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t point = 0;
  char32_t smallest = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07u, smallest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3Fu);
  }
  const bool valid =
      point >= smallest && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
  // C1 controls (U+0080 to U+009F) act as escapes on some terminals.
  return valid && !(point >= 0x80 && point <= 0x9F) ? length : 0;
}

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = CharacterLength(text, at);
    if (length == 0 || (length == 1 && IsControl(byte))) {
      AppendEscaped(out, byte);
      ++at;
      continue;
    }
    // A backslash the reader could take for the start of an escape.
    if (byte == '\\' && at + 1 < text.size() && text[at + 1] == 'x') out += '\\';
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

void WriteMessage(std::string_view line) {
  std::fprintf(stderr, "kelvadrin: %s\n", PrintableText(line).c_str());
}

}  // namespace kel::platform
