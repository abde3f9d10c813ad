/*
 * Checks IniText, which reads and edits the bytes of an INI file. Value takes a section and key in
 * UTF-8 and returns the value as UTF-8, reading the file as code page 932 unless it starts with
 * the UTF-8 mark, and cuts the value to a byte limit. Set changes or adds one key, and returns
 * false without touching the bytes for anything that would not read back the same. Bytes gives the
 * edited text.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "settings_fixtures.h"

namespace kel::settings {
namespace {

using fixtures::kBackColor932;
using fixtures::kMarchInterval932;

// A limit far above any value here, so no layout case is cut.
constexpr std::size_t kNoLimit = 1 << 30;

TEST(IniTextValue, ReadsTheLayout) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string section;
    std::string key;
    std::string value;
  };
  const std::string interval = kMarchInterval932;
  // Names are trimmed and compared regardless of ASCII case. The first matching key wins, but
  // same-named sections are searched as one, so a key found only in a later copy is read. In the
  // trail-byte cases, 0x41 and 0x61 are ASCII 'A' and 'a' and 0x5D is ']', yet inside a
  // double-byte character they are neither case-folded nor taken as the bracket. Behind the mark,
  // code page 932 bytes do not decode as UTF-8, so the key is not found.
  const Case cases[] = {
      {"plain", "[Section]\r\nkey=v\r\n", "Section", "key", "v"},
      {"LF lines", "[Section]\nkey=v\nother=w\n", "Section", "other", "w"},
      {"no last line break", "[Section]\r\nkey=v", "Section", "key", "v"},
      {"code page 932 key", "[Section]\r\n" + interval + "= 75\r\n", "Section", "行進間隔", "75"},
      {"blanks around everything", " [ Section ] \r\n\t key \t=  a b \t\r\n", "Section", "key",
       "a b"},
      {"names ignore ASCII case", "[SECTION]\r\nKey=v\r\n", "section", "kEY", "v"},
      {"first of two keys", "[Section]\r\nkey=1\r\nkey=2\r\n", "Section", "key", "1"},
      {"sections of one name read as one",
       "[Section]\r\na=1\r\n[Other]\r\nkey=x\r\n"
       "[section]\r\nkey=2\r\n",
       "Section", "key", "2"},
      {"key of another section", "[Other]\r\nkey=x\r\n[Section]\r\n", "Section", "key", ""},
      {"key before any section", "key=x\r\n[Section]\r\n", "Section", "key", ""},
      {"comment", "[Section]\r\n;key=x\r\n", "Section", "key", ""},
      {"line without equals", "[Section]\r\nkey\r\n", "Section", "key", ""},
      {"value holds equals", "[Section]\r\nkey=a=b\r\n", "Section", "key", "a=b"},
      {"value ends at NUL", std::string("[Section]\r\nkey=ab\0cd\r\n", 22), "Section", "key", "ab"},
      {"header without bracket", "[Section\r\nkey=v\r\n", "Section", "key", "v"},
      {"text after header", "[Section] ; note\r\nkey=v\r\n", "Section", "key", "v"},
      {"empty text", "", "Section", "key", ""},
      // The second byte of a double-byte character is no letter and no bracket.
      {"trail byte is no letter", "[Section]\r\n\x83\x41=v\r\n", "Section", "ヂ", ""},
      {"trail byte matches itself", "[Section]\r\n\x83\x61=v\r\n", "Section", "ヂ", "v"},
      {"trail byte is no bracket", "[A\x81\x5D]\r\nkey=v\r\n", "A‐", "key", "v"},
      {"bad bytes become U+FFFD", "[Section]\r\nkey=a\x81\r\n", "Section", "key", "a\uFFFD"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[Section]\r\n行進間隔=80\r\n", "Section", "行進間隔",
       "80"},
      {"UTF-8 bad bytes", "\xEF\xBB\xBF[Section]\r\nkey=\xC3\r\n", "Section", "key", "\uFFFD"},
      {"mark on a code page 932 file", "\xEF\xBB\xBF[Section]\r\n" + interval + "=80\r\n",
       "Section", "行進間隔", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IniText(c.bytes).Value(c.section, c.key, kNoLimit), c.value) << c.what;
  }
}

TEST(IniTextValue, CutsLongValuesOnCharacterBoundaries) {
  struct Case {
    const char* what;
    std::string value;  // as stored in the file
    std::string read;   // UTF-8
  };
  const std::string a254(254, 'a');
  // The limit counts stored bytes, not UTF-8 bytes. 253 'a' and a two-byte character fill 255
  // stored bytes and are kept although they read as 256 UTF-8 bytes. A character that would
  // straddle the 255th byte is dropped whole, and leading blanks are removed before counting.
  const Case cases[] = {
      {"255 bytes", std::string(255, 'a'), std::string(255, 'a')},
      {"256 bytes", std::string(256, 'a'), std::string(255, 'a')},
      {"double-byte character across the cut", a254 + "\x94\x77", a254},
      {"double-byte character before the cut", std::string(253, 'a') + "\x94\x77" + "b",
       std::string(253, 'a') + "背"},
      {"half-width kana are single bytes", a254 + "\xD8\xCB", a254 + "ﾘ"},
      {"blanks dropped before the cut", "   " + std::string(256, 'a'), std::string(255, 'a')},
  };
  for (const Case& c : cases) {
    std::string file = "[Section]\r\nkey=" + c.value + "\r\n";
    EXPECT_EQ(IniText(file).Value("Section", "key", 255), c.read) << c.what;
  }
  // In a UTF-8 file, 254 bytes and a three-byte character would make 257, so the character is
  // dropped.
  std::string utf8 = "\xEF\xBB\xBF[Section]\r\nkey=" + a254 + "背\r\n";
  EXPECT_EQ(IniText(utf8).Value("Section", "key", 255), a254) << "UTF-8 character across the cut";
}

TEST(IniTextSet, ChangesOnlyTheKeysLine) {
  struct Case {
    const char* what;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
  };
  const std::string color = kBackColor932;
  // A replaced line keeps its key's spelling and the blanks before '=', and the value is written
  // as given. A new key goes after the section's last non-blank line, and a missing final line
  // break is added first. New lines end in CR LF even in an LF file. Unreadable bytes stay as they
  // were, and a UTF-8 file gets its key in UTF-8.
  const Case cases[] = {
      {"empty text", "", "Section", "背景色", " 255", "[Section]\r\n" + color + "= 255\r\n"},
      {"replace keeps the line's shape", "; c\n[Section]\nA = 1 \nB=2\n", "Section", "a", "9",
       "; c\n[Section]\nA =9\nB=2\n"},
      {"replace the first of two", "[Section]\r\nk=1\r\nk=2\r\n", "Section", "k", "3",
       "[Section]\r\nk=3\r\nk=2\r\n"},
      {"replace in a second copy", "[S]\r\na=1\r\n[T]\r\n[s]\r\nk=2\r\n", "S", "k", "3",
       "[S]\r\na=1\r\n[T]\r\n[s]\r\nk=3\r\n"},
      {"new key after the section's last line", "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n", "S", "k", "3",
       "[S]\r\na=1\r\nk=3\r\n\r\n[T]\r\nb=2\r\n"},
      {"new key after a last line without break", "[S]\r\na=1", "S", "k", "3",
       "[S]\r\na=1\r\nk=3\r\n"},
      {"new section after a last line without break", "[T]\nb=2", "S", "k", "",
       "[T]\nb=2\r\n[S]\r\nk=\r\n"},
      {"empty value", "[S]\r\nk=old\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
      {"garbage kept", std::string("\x81\x00\xFF\r\n", 5), "S", "k", "v",
       std::string("\x81\x00\xFF\r\n[S]\r\nk=v\r\n", 15)},
      {"UTF-8 file stays UTF-8", "\xEF\xBB\xBF[S]\r\n", "S", "行進間隔", " 75",
       "\xEF\xBB\xBF[S]\r\n行進間隔= 75\r\n"},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", "S", "k", "v", "\xEF\xBB\xBF[S]\r\nk=v\r\n"},
  };
  for (const Case& c : cases) {
    IniText ini(c.before);
    EXPECT_TRUE(ini.Set(c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(ini.Bytes(), c.after) << c.what;
    // The read-back drops leading blanks; for an empty or all-blank value find_first_not_of gives
    // npos, which min turns into the size, so the read-back is empty.
    std::string readBack = c.value.substr(std::min(c.value.find_first_not_of(' '), c.value.size()));
    EXPECT_EQ(ini.Value(c.section, c.key, kNoLimit), readBack) << c.what;
  }
}

TEST(IniTextSet, RefusesWhatWouldNotReadBack) {
  struct Case {
    const char* what;
    std::string section;
    std::string key;
    std::string value;
  };
  // 126 single bytes and a double-byte character exceed the 127-byte limit on names; the last
  // check shows that a 127-byte section and key are accepted.
  const Case cases[] = {
      {"CR LF in value", "S", "k", "a\r\nb=c"},
      {"LF in value", "S", "k", "a\n[Other]"},
      {"CR in value", "S", "k", "a\rb"},
      {"NUL in value", "S", "k", std::string("a\0b", 3)},
      {"value outside code page 932", "S", "k", "😀"},
      {"key outside code page 932", "S", "😀", "v"},
      {"line break in key", "S", "a\nb", "v"},
      {"equals in key", "S", "a=b", "v"},
      {"comment key", "S", ";k", "v"},
      {"bracket key", "S", "[k", "v"},
      {"empty key", "S", " ", "v"},
      {"empty section", "", "k", "v"},
      {"bracket in section", "a]b", "k", "v"},
      {"line break in section", "a\r\nb", "k", "v"},
      {"section over 127 bytes", std::string(128, 's'), "k", "v"},
      {"key over 127 bytes", "S", std::string(126, 'k') + "背", "v"},
  };
  const std::string before = "[S]\r\nk=old\r\n";
  for (const Case& c : cases) {
    IniText ini(before);
    EXPECT_FALSE(ini.Set(c.section, c.key, c.value)) << c.what;
    // A refused Set leaves the bytes exactly as they were.
    EXPECT_EQ(ini.Bytes(), before) << c.what;
  }
  IniText longest(before);
  EXPECT_TRUE(longest.Set(std::string(127, 's'), std::string(127, 'k'), "v"));
}

}  // namespace
}  // namespace kel::settings
