#include "settings/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/codepage.h"

namespace kel::settings {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// UTF-16's byte-order marks, little- and big-endian.
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kMaxNameBytes = 127;
constexpr std::string_view kLineBreak = "\r\n";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Bytes of the character at text[i]. In code page 932 a lead byte takes the next byte with it
// (that byte may look like "[", "]", "\" or a letter); a lead byte at the very end stands alone.
// UTF-8 needs no care: its multi-byte sequences never hold ASCII bytes.
std::size_t CharLength(std::string_view text, std::size_t i, IniEncoding encoding) {
  if (encoding == IniEncoding::Utf8) return 1;
  auto byte = static_cast<unsigned char>(text[i]);
  bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return lead && i + 1 < text.size() ? 2 : 1;
}

char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal names, ASCII letters compared without case; the second byte of a double-byte
// character is compared as it is.
bool SameName(std::string_view a, std::string_view b, IniEncoding encoding) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    std::size_t length = CharLength(a, i, encoding);
    if (length == 2 ? a.substr(i, 2) != b.substr(i, 2) : FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
    i += length;
  }
  return true;
}

// The longest front of the text of at most limit bytes that ends on a character boundary.
std::string_view CutWhole(std::string_view text, std::size_t limit, IniEncoding encoding) {
  if (text.size() <= limit) return text;
  std::size_t end = 0;
  if (encoding == IniEncoding::Utf8) {
    end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  } else {
    for (std::size_t length; (length = CharLength(text, end, encoding)) <= limit - end;) {
      end += length;
    }
  }
  return text.substr(0, end);
}

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced by
// U+FFFD, as the code page 932 reading does with its invalid bytes.
std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t smallest = 0;
    if (lead < 0x80) {
      length = 1, code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07u, smallest = 0x10000;
    }
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    whole = whole && code >= smallest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (whole) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out.append(kReplacement);
      ++i;
    }
  }
  return out;
}

// One line of the file: [begin, contentEnd) is its text, end lies just past its LF.
struct Line {
  std::size_t begin;
  std::size_t contentEnd;
  std::size_t end;
};

Line LineAt(std::string_view bytes, std::size_t begin) {
  std::size_t lineFeed = bytes.find('\n', begin);
  std::size_t end = lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1;
  std::size_t contentEnd = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
  if (contentEnd > begin && bytes[contentEnd - 1] == '\r') --contentEnd;
  return {begin, contentEnd, end};
}

// The section name of a header line; nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view line, IniEncoding encoding) {
  std::string_view text = Trim(line);
  if (text.empty() || text.front() != '[') return std::nullopt;
  std::size_t close = 1;
  while (close < text.size() && text[close] != ']') close += CharLength(text, close, encoding);
  return Trim(text.substr(1, close - 1));
}

// The key of a key line and where its value starts in the line; nullopt for any other line.
struct KeyLine {
  std::string_view name;
  std::size_t valueBegin;
};

std::optional<KeyLine> KeyLineOf(std::string_view line) {
  std::string_view text = Trim(line);
  if (text.empty() || text.front() == ';' || text.front() == '[') return std::nullopt;
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view name = Trim(line.substr(0, equals));
  if (name.empty()) return std::nullopt;
  return KeyLine{name, equals + 1};
}

}  // namespace

struct IniText::KeyPlace {
  bool keyFound = false;
  std::size_t valueBegin = 0;  // the key's value as it stands on its line, blanks included
  std::size_t valueEnd = 0;
  bool sectionFound = false;
  std::size_t sectionEnd = 0;  // just past the last non-blank line of the section's first copy
};

namespace {

IniEncoding EncodingOf(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return IniEncoding::Utf8;
  if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) return IniEncoding::Utf16;
  return IniEncoding::Cp932;
}

}  // namespace

IniText::IniText(std::string bytes) : bytes_(std::move(bytes)), encoding_(EncodingOf(bytes_)) {}

IniText::KeyPlace IniText::Locate(std::string_view section, std::string_view key) const {
  KeyPlace place;
  bool inSection = false;
  bool inFirstCopy = false;
  std::string_view bytes = bytes_;
  for (std::size_t pos = encoding_ == IniEncoding::Utf8 ? kUtf8Bom.size() : 0;
       pos < bytes.size();) {
    Line line = LineAt(bytes, pos);
    pos = line.end;
    std::string_view text = bytes.substr(line.begin, line.contentEnd - line.begin);
    if (auto name = HeaderName(text, encoding_)) {
      inSection = SameName(*name, section, encoding_);
      inFirstCopy = inSection && !place.sectionFound;
      if (inFirstCopy) {
        place.sectionFound = true;
        place.sectionEnd = line.end;
      }
      continue;
    }
    if (inFirstCopy && !Trim(text).empty()) place.sectionEnd = line.end;
    if (!inSection) continue;
    auto keyLine = KeyLineOf(text);
    if (keyLine && SameName(keyLine->name, key, encoding_)) {
      place.keyFound = true;
      place.valueBegin = line.begin + keyLine->valueBegin;
      place.valueEnd = line.contentEnd;
      return place;
    }
  }
  return place;
}

namespace {

std::optional<std::string> ToFileText(std::string_view utf8, IniEncoding encoding) {
  if (encoding == IniEncoding::Cp932) return platform::Utf8ToCp932(utf8);
  std::string text(utf8);
  if (ValidUtf8(text) != text) return std::nullopt;
  return text;
}

std::string FromFileText(std::string_view bytes, IniEncoding encoding) {
  return encoding == IniEncoding::Cp932 ? platform::Cp932ToUtf8(bytes) : ValidUtf8(bytes);
}

// A name is stored only when the file gives it back unchanged.
bool ReadsBackAsSection(std::string_view name, IniEncoding encoding) {
  std::string header = "[" + std::string(name) + "]";
  return HeaderName(header, encoding) == name;
}

bool ReadsBackAsKey(std::string_view name, IniEncoding encoding) {
  std::string line = std::string(name) + "=";
  auto keyLine = KeyLineOf(line);
  return !HeaderName(line, encoding) && keyLine && keyLine->name == name;
}

}  // namespace

std::string IniText::Value(std::string_view section, std::string_view key,
                           std::size_t maxBytes) const {
  if (encoding_ == IniEncoding::Utf16) return {};
  auto fileSection = ToFileText(Trim(section), encoding_);
  auto fileKey = ToFileText(Trim(key), encoding_);
  if (!fileSection || !fileKey) return {};
  KeyPlace place = Locate(*fileSection, *fileKey);
  if (!place.keyFound) return {};
  std::string_view value(bytes_.data() + place.valueBegin, place.valueEnd - place.valueBegin);
  value = value.substr(0, value.find('\0'));
  return FromFileText(CutWhole(Trim(value), maxBytes, encoding_), encoding_);
}

bool IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (encoding_ == IniEncoding::Utf16) return false;
  auto fileSection = ToFileText(Trim(section), encoding_);
  auto fileKey = ToFileText(Trim(key), encoding_);
  auto fileValue = ToFileText(value, encoding_);
  if (!fileSection || !fileKey || !fileValue) return false;
  for (const std::string* text : {&*fileSection, &*fileKey, &*fileValue}) {
    if (HoldsLineBreakOrNul(*text)) return false;
  }
  for (const std::string* name : {&*fileSection, &*fileKey}) {
    if (name->empty() || name->size() > kMaxNameBytes) return false;
  }
  if (!ReadsBackAsSection(*fileSection, encoding_) || !ReadsBackAsKey(*fileKey, encoding_)) {
    return false;
  }

  KeyPlace place = Locate(*fileSection, *fileKey);
  if (place.keyFound) {
    bytes_.replace(place.valueBegin, place.valueEnd - place.valueBegin, *fileValue);
    return true;
  }
  // A new line goes on a line of its own, even after a last line that has no line break.
  std::size_t textBegin = encoding_ == IniEncoding::Utf8 ? kUtf8Bom.size() : 0;
  auto breakBefore = [&](std::size_t pos) -> std::string_view {
    if (pos <= textBegin || bytes_[pos - 1] == '\n') return "";
    return bytes_[pos - 1] == '\r' ? "\n" : kLineBreak;
  };
  std::string keyLine = *fileKey + "=" + *fileValue + std::string(kLineBreak);
  if (place.sectionFound) {
    bytes_.insert(place.sectionEnd, std::string(breakBefore(place.sectionEnd)) + keyLine);
  } else {
    bytes_ += std::string(breakBefore(bytes_.size())) + "[" + *fileSection + "]" +
              std::string(kLineBreak) + keyLine;
  }
  return true;
}

}  // namespace kel::settings
