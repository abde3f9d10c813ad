/*
 * Converts between UTF-8 bytes and code points. Decoding reads each lead byte for the length and
 * the smallest value allowed, then gathers continuation bytes. It emits U+FFFD for each broken,
 * overlong, surrogate or out-of-range sequence. Encoding writes one point as one to four bytes.
 */
#include "platform/utf8.h"

namespace kel::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> points;
  // No byte yields more than one point, so this reserve is always enough.
  points.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The length stays 0 for a stray continuation byte or a lead from 0xF8 up, which then becomes
    // one replacement.
    int length = 0;
    char32_t point = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1F;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0F;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07;
      smallest = 0x10000;
    }
    int taken = 1;
    // A non-continuation byte stops the gathering and starts the next sequence. "\xE2\x82A" gives
    // U+FFFD, then 'A'.
    while (length > 1 && taken < length && at + taken < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[at + taken]))) {
      point = (point << 6) | (static_cast<unsigned char>(text[at + taken]) & 0x3F);
      ++taken;
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    const bool whole = length > 0 && taken == length;
    // The overlong "\xC0\xAF" gathers 0x2F, which is below 0x80, so it is replaced.
    const bool valid =
        whole && point >= smallest && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
    points.push_back(valid ? point : kReplacement);
    at += static_cast<std::size_t>(taken);
  }
  return points;
}

// U+20AC encodes as E2 82 AC: 0xE0|0x2, then 0x80|0x02, then 0x80|0x2C.
std::string EncodeUtf8(char32_t point) {
  std::string bytes;
  if (point < 0x80) {
    bytes += static_cast<char>(point);
  } else if (point < 0x800) {
    bytes += static_cast<char>(0xC0 | (point >> 6));
    bytes += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    bytes += static_cast<char>(0xE0 | (point >> 12));
    bytes += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point <= 0x10FFFF) {
    bytes += static_cast<char>(0xF0 | (point >> 18));
    bytes += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (point & 0x3F));
  }
  return bytes;
}

}  // namespace kel::platform
