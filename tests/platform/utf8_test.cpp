/*
 * Checks the UTF-8 decoder and encoder. Decoding turns bytes into code points, with one
 * replacement character in place of each broken sequence. Encoding a code point and decoding it
 * again must give the same point back.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace kel::platform {
namespace {

// U+FFFD, the Unicode replacement character.
constexpr char32_t kBroken = 0xFFFD;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<char32_t> expected;
};

class DecodeUtf8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, GivesCodePointsAndOneReplacementPerBrokenSequence) {
  EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

// A sequence cut short yields one replacement for all its bytes, so "A\xE8\xA8" gives two points.
// Overlong forms, surrogates, points above U+10FFFF and bytes that never start a sequence are each
// one replacement.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeUtf8Test,
    testing::Values(DecodeCase{"empty", "", {}}, DecodeCase{"ascii", "BGM", {'B', 'G', 'M'}},
                    DecodeCase{"the dialog's font name",
                               "ＭＳ Ｐゴシック",
                               {0xFF2D, 0xFF33, ' ', 0xFF30, 0x30B4, 0x30B7, 0x30C3, 0x30AF}},
                    DecodeCase{
                        "half-width katakana", "ｷｬﾝｾﾙ", {0xFF77, 0xFF6C, 0xFF9D, 0xFF7E, 0xFF99}},
                    DecodeCase{"four bytes", "\xF0\x9F\x8E\xB5", {0x1F3B5}},
                    DecodeCase{"cut short at the end", "A\xE8\xA8", {'A', kBroken}},
                    DecodeCase{"cut short before ascii",
                               "\xE8"
                               "A",
                               {kBroken, 'A'}},
                    DecodeCase{"a stray continuation byte",
                               "\x80"
                               "A",
                               {kBroken, 'A'}},
                    DecodeCase{"an overlong form", "\xC0\x80", {kBroken}},
                    DecodeCase{"a surrogate", "\xED\xA0\x80", {kBroken}},
                    DecodeCase{"past the last code point", "\xF4\x90\x80\x80", {kBroken}},
                    DecodeCase{"a byte that never starts text",
                               "\xFF"
                               "A",
                               {kBroken, 'A'}}),
    [](const testing::TestParamInfo<DecodeCase>& param) {
      // gtest names may hold only letters, digits and underscores, so every other character
      // becomes an underscore.
      std::string name = param.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(EncodeUtf8Test, EncodesWhatDecodingReads) {
  for (const char32_t point :
       {char32_t{'A'}, char32_t{0xE9}, char32_t{0x8A2D}, char32_t{0x1F3B5}}) {
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(point)), std::vector<char32_t>{point})
        << static_cast<std::uint32_t>(point);
  }
  // 0x110000 is one past the last code point, so nothing is encoded.
  EXPECT_EQ(EncodeUtf8(0x110000), "") << "no code point, no bytes";
}

}  // namespace
}  // namespace kel::platform
