// Code page 932 through the system's own conversion tables. Only strict conversions count: a
// character the code page lacks is a failure, never a look-alike, so the bytes match the Linux
// build's.
#include <windows.h>

#include <climits>

#include "platform/codepage.h"

namespace kel::platform {
namespace {

constexpr UINT kCodePage = 932;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Both builds share one table, iconv's CP932. It takes these characters as the look-alikes
// that the code page does hold, which the system table does not ...
struct LookAlike {
  wchar_t character;
  wchar_t heldAs;
};
constexpr LookAlike kLookAlikes[] = {
    {L'\u00A2', L'\uFFE0'}, {L'\u00A3', L'\uFFE1'}, {L'\u00A5', L'\u005C'},
    {L'\u00AC', L'\uFFE2'}, {L'\u2014', L'\u2015'}, {L'\u2016', L'\u2225'},
    {L'\u203E', L'\u007E'}, {L'\u2212', L'\uFF0D'}, {L'\u301C', L'\uFF5E'},
};

// ... and has no place for these, which the system table gives single bytes.
bool OutsideSharedTable(wchar_t character) {
  return character == L'\u0080' || (character >= L'\uF8F0' && character <= L'\uF8F3');
}

bool InvalidSingleByte(BYTE byte) {
  return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

std::optional<std::wstring> StrictWide(UINT codePage, std::string_view text) {
  if (text.empty()) return std::wstring();
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// One character of code page 932 starting at `at`: its length in bytes, 0 when it is invalid.
std::size_t CharacterLength(std::string_view cp932, std::size_t at) {
  const auto lead = static_cast<BYTE>(cp932[at]);
  if (InvalidSingleByte(lead)) return 0;
  const bool pair = IsDBCSLeadByteEx(kCodePage, lead) && at + 1 < cp932.size();
  const std::size_t length = pair ? 2 : 1;
  if (IsDBCSLeadByteEx(kCodePage, lead) && !pair) return 0;  // cut off at the end
  return StrictWide(kCodePage, cp932.substr(at, length)) ? length : 0;
}

}  // namespace

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  std::optional<std::wstring> wide = StrictWide(CP_UTF8, utf8);
  if (!wide) return std::nullopt;
  for (wchar_t& character : *wide) {
    if (OutsideSharedTable(character)) return std::nullopt;
    for (const LookAlike& lookAlike : kLookAlikes) {
      if (character == lookAlike.character) character = lookAlike.heldAs;
    }
  }
  if (wide->empty()) return std::string();
  const int size = static_cast<int>(wide->size());
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide->data(), size,
                                         nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide->data(), size, bytes.data(), length,
                      nullptr, &usedDefault);
  if (usedDefault) return std::nullopt;
  return bytes;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  std::size_t at = 0;
  while (at < cp932.size()) {
    const std::size_t length = CharacterLength(cp932, at);
    if (length == 0) {
      out += kReplacement;
      ++at;
      continue;
    }
    out += Utf8(*StrictWide(kCodePage, cp932.substr(at, length)));
    at += length;
  }
  return out;
}

}  // namespace kel::platform
