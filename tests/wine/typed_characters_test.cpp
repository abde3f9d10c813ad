// Typed characters as the Windows port receives them, one UTF-16 unit at a time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/typed_characters.h"

namespace {

using kel::platform::win32::TypedCharacters;

struct TypingCase {
  const char* name;
  std::vector<char16_t> units;
  std::vector<std::string> typed;  // what reaches the runtime, in order
};

// The cases pin down the expected pairing: a high surrogate yields nothing until the next unit
// arrives. A plain unit after it is typed alone and the high is dropped. Of two highs in a row
// only the second pairs with the following low. Control units such as backspace, tab, return,
// escape and delete yield nothing.
TEST(WindowsTypedCharacters, UnitsBecomeUtf8Characters) {
  const std::vector<TypingCase> cases = {
      {"ASCII letter", {u'a'}, {"a"}},
      {"half-width katakana", {u'\uFF8C'}, {"ﾌ"}},
      {"kanji", {u'\u8A2D', u'\u5B9A'}, {"設", "定"}},
      {"pair outside the basic plane", {0xD83D, 0xDE00}, {"\xF0\x9F\x98\x80"}},
      {"control characters are keys", {u'\b', u'\t', u'\r', 0x1B, 0x01, 0x7F}, {}},
      {"lone low surrogate", {0xDE00, u'x'}, {"x"}},
      {"high surrogate then a plain unit", {0xD83D, u'y'}, {"y"}},
      {"two highs then a low", {0xD83D, 0xD83D, 0xDE00}, {"\xF0\x9F\x98\x80"}},
  };
  for (const TypingCase& c : cases) {
    // A fresh object per case, so a high surrogate left pending by one case cannot pair with the
    // next case's units.
    TypedCharacters typing;
    std::vector<std::string> typed;
    for (const char16_t unit : c.units) {
      if (const std::optional<std::string> text = typing.Take(unit)) typed.push_back(*text);
    }
    EXPECT_EQ(typed, c.typed) << c.name;
  }
}

// OfCodePoint takes a whole code point at once and refuses a control character, a surrogate value
// or anything past U+10FFFF.
TEST(WindowsTypedCharacters, WholeCodePoints) {
  EXPECT_EQ(TypedCharacters::OfCodePoint(U'\U0001F600'), "\xF0\x9F\x98\x80");
  EXPECT_EQ(TypedCharacters::OfCodePoint(U'é'), "é");
  EXPECT_EQ(TypedCharacters::OfCodePoint(0x0D), std::nullopt);
  EXPECT_EQ(TypedCharacters::OfCodePoint(0xD800), std::nullopt);
  EXPECT_EQ(TypedCharacters::OfCodePoint(0x110000), std::nullopt);
}

}  // namespace
