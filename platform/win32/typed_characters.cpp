/*
 * Turns UTF-16 units or code points into UTF-8, holding a high surrogate until its low half
 * arrives; controls and lone surrogates give nothing.
 */
#include "platform/win32/typed_characters.h"

#include "platform/utf8.h"

namespace kel::platform::win32 {
namespace {

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

}  // namespace

std::optional<std::string> TypedCharacters::Take(char16_t unit) {
  const char16_t high = pendingHigh_;
  // A held high half is dropped unless this unit completes it, so a high followed by an ordinary
  // character loses only the high.
  pendingHigh_ = 0;
  if (IsHighSurrogate(unit)) {
    pendingHigh_ = unit;
    return std::nullopt;
  }
  if (IsLowSurrogate(unit)) {
    if (high == 0) return std::nullopt;
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const char32_t code = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
                          (static_cast<char32_t>(unit) - 0xDC00);
    return EncodeUtf8(code);
  }
  return OfCodePoint(unit);
}

std::optional<std::string> TypedCharacters::OfCodePoint(char32_t code) {
  if (IsControl(code) || IsHighSurrogate(code) || IsLowSurrogate(code) || code > 0x10FFFF) {
    return std::nullopt;
  }
  return EncodeUtf8(code);
}

}  // namespace kel::platform::win32
