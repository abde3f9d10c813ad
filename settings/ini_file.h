// The INI layout of the settings file, on the file's bytes in memory.
//
// Lines end with LF or CRLF; a line whose first non-blank character is "[" starts a section,
// named up to the "]"; a line "key=value" in a section holds a key; lines starting with ";"
// are comments. Section and key names match without regard to ASCII case, blanks around
// names and values are dropped, the first of two equal keys wins, and sections of one name
// are read as one. The text is code page 932; a file that starts with a UTF-8 byte-order mark
// is read and written as UTF-8 instead, the mark kept. A file that starts with a UTF-16
// byte-order mark is not of this layout: every key reads as missing and nothing is stored, so
// the user's file is never mixed with another encoding. Names and values cross this class as
// UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel::settings {

enum class IniEncoding { Cp932, Utf8, Utf16 };

class IniText {
 public:
  explicit IniText(std::string bytes = {});

  // The key's value, at most maxBytes of the file's bytes and never half a character, ending
  // before a NUL; empty when the section or the key is missing.
  std::string Value(std::string_view section, std::string_view key, std::size_t maxBytes) const;

  // Stores the value under the key: replaces the value on the key's line, or adds a line to
  // the section, or adds the section at the end. Every other byte stays. Refused (false, the
  // text unchanged) when the value holds CR, LF or NUL, when a name is empty, longer than 127
  // bytes or would not read back as itself, when a text has no form in the file's encoding, or
  // when the file is in UTF-16.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  const std::string& Bytes() const { return bytes_; }
  IniEncoding Encoding() const { return encoding_; }

 private:
  struct KeyPlace;
  KeyPlace Locate(std::string_view section, std::string_view key) const;

  std::string bytes_;
  IniEncoding encoding_;
};

}  // namespace kel::settings
