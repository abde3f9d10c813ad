/*
 * Checks that Utf8ToCp932 and Cp932ToUtf8 convert sample texts exactly both ways, including the
 * empty string. Text with no code page 932 form, or invalid UTF-8, yields nullopt. Invalid code
 * page 932 bytes come back as U+FFFD.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace kel::platform {
namespace {

TEST(Codepage932, ConvertsBothWays) {
  struct Case {
    std::string utf8;
    std::string cp932;
  };
  const Case cases[] = {
      {"Section", "Section"},
      {"背景区分", "\x94\x77\x8C\x69\x8B\xE6\x95\xAA"},
      {"背景色", "\x94\x77\x8C\x69\x90\x46"},
      {"行進間隔", "\x8D\x73\x90\x69\x8A\xD4\x8A\x75"},
      {"BGM区分", "BGM\x8B\xE6\x95\xAA"},
      {"BGMﾘﾋﾟｰﾄ", "BGM\xD8\xCB\xDF\xB0\xC4"},
      {"BGMﾌｧｲﾙ", "BGM\xCC\xA7\xB2\xD9"},
      {"C:\\ソフト\\表.mp3", "C:\\\x83\x5C\x83\x74\x83\x67\\\x95\x5C.mp3"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(Codepage932, UnrepresentableTextIsRefused) {
  // Both unrepresentable characters and cut-off UTF-8 sequences are refused as a whole.
  for (std::string text : {"😀", "a\xC3", "Ω\xF0\x9F", "한국어"}) {
    EXPECT_EQ(Utf8ToCp932(text), std::nullopt) << text;
  }
}

TEST(Codepage932, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  const Case cases[] = {
      {"a\x81", "a\uFFFD"},
      {"\x81 b", "\uFFFD b"},
      {"\xFF\xFF", "\uFFFD\uFFFD"},
      {"\x94\x77\xFD\x94\x77", "背\uFFFD背"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
  }
  // An invalid byte at the very end of a long input still becomes a single replacement character.
  std::string longText(100000, 'a');
  EXPECT_EQ(Cp932ToUtf8(longText + "\x81"), longText + "\uFFFD");
}

}  // namespace
}  // namespace kel::platform
