/*
 * Checks how LoadSettings turns the bytes of a settings file into a Settings value, and how
 * FileExists judges music paths. Each test runs in a fresh folder that SetUp fills with two small
 * regular files and one subfolder. Load writes a case's text to Kelvadrin.ini, with "{dir}"
 * replaced by that folder, then loads it into a default-constructed Settings. The table cases
 * compare the result with kDefaults or with a copy of it that differs in one field. Further tests
 * cover a missing file, a file made outside the tests, random bytes and ten-megabyte inputs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings_fixtures.h"

namespace kel::settings {

// GoogleTest finds this overload next to Settings and uses it to print failed EXPECT_EQ values.
// Fields come in the same order as the brace initializers used below, the two kinds go through
// StoredNumber, and the file name is quoted so an empty name shows as "".
void PrintTo(const Settings& s, std::ostream* out) {
  *out << "{" << StoredNumber(s.BackKind) << ", " << s.BackColor << ", " << s.MarchInterval << ", "
       << StoredNumber(s.BgmKind) << ", " << s.BgmRepeat << ", \"" << s.BgmFile << "\"}";
}

namespace {

using namespace fixtures;

// What LoadSettings gives when the file or a key is absent; the empty file, the missing file and
// most refused values expect it.
const Settings kDefaults{BackgroundKind::Desktop, 0, 75, MusicKind::None, 0, ""};

// Each Line already ends in CRLF, so the lines are joined as they are; a line given without its
// break stays last and unterminated.
std::string InSection(const std::vector<std::string>& lines) {
  std::string file = "[Section]\r\n";
  for (const std::string& line : lines) file += line;
  return file;
}

// Settings that differ from the defaults in one field.
Settings With(void (*change)(Settings&)) {
  // Copies the defaults and lets the captureless lambda, which converts to this function pointer,
  // change the one field under test.
  Settings settings = kDefaults;
  change(settings);
  return settings;
}

// The music cases need music.mp3 and 曲.wav to exist as regular files and songs to exist as a
// folder, so SetUp makes all three before any case runs.
class LoadSettingsTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    WriteBytes(Folder() / "music.mp3", "ID3");
    WriteBytes(Folder() / "曲.wav", "RIFF");
    fs::create_directory(Folder() / "songs");
  }

  fs::path IniPath() const { return Folder() / "Kelvadrin.ini"; }

  // "{dir}" in a case stands for this test's folder.
  std::string Expand(std::string text) const {
    // Replaces every "{dir}" in turn, each one 5 characters long, so expected file names and file
    // bodies both name the same per-test folder.
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) {
      text.replace(at, 5, Folder().string());
    }
    return text;
  }

  // With nullopt nothing is written, so LoadSettings meets a missing file; otherwise the file is
  // truncated and rewritten for each case.
  Settings Load(const std::optional<std::string>& file) const {
    if (file) WriteBytes(IniPath(), Expand(*file));
    // The starting value matters: a value that cannot be read leaves the field as it was, so cases
    // such as "interval abc" or "interval 40000" expect 0, what this field held, rather than 75.
    Settings settings;
    LoadSettings(settings, IniPath());
    return settings;
  }
};

TEST_F(LoadSettingsTest, FilesGiveTheirSettings) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // code page 932 bytes
    Settings expected;
  };
  const std::string music = "{dir}/music.mp3";
  const std::string folder = "{dir}/songs";
  // Music kind 2 is only kept when the file it names is an existing regular file; otherwise the
  // case falls back to kDefaults.
  const std::string bgmKind2 = Line(kBgmKind932, "2");
  // 253 zeros plus "75" make a 255-byte value, read whole as 75; one more leading zero makes 256
  // bytes, the last digit is dropped and "0…07" reads as 7.
  const std::string digits253 = std::string(253, '0') + "75";
  // From the cases: the interval floors, so 80.9 gives 80 and -32768.5 gives -32769, which is out
  // of range and keeps the old 0. The colour rounds halves to even, so 2.5 gives 2 and 3.5 gives
  // 4. Empty or blank values count as absent. The section name matches in any case, the first of
  // two equal keys wins, and two sections of one name merge.
  const Case cases[] = {
      {"empty file", "", kDefaults},
      {"file the dialog writes with defaults",
       InSection({Line(kBackKind932, " 0"), Line(kBackColor932, " 0"),
                  Line(kMarchInterval932, " 75"), Line(kBgmKind932, " 0"),
                  Line(kBgmRepeat932, " 0"), Line(kBgmFile932, "")}),
       kDefaults},
      {"interval abc", InSection({Line(kMarchInterval932, "abc")}),
       With([](Settings& s) { s.MarchInterval = 0; })},
      {"interval empty", InSection({Line(kMarchInterval932, "")}), kDefaults},
      {"interval blanks only", InSection({Line(kMarchInterval932, "   ")}), kDefaults},
      {"interval 80.9", InSection({Line(kMarchInterval932, "80.9")}),
       With([](Settings& s) { s.MarchInterval = 80; })},
      {"interval 40000", InSection({Line(kMarchInterval932, "40000")}),
       With([](Settings& s) { s.MarchInterval = 0; })},
      {"interval -32768.5 floors out of range", InSection({Line(kMarchInterval932, "-32768.5")}),
       With([](Settings& s) { s.MarchInterval = 0; })},
      {"interval with exponent and blanks", InSection({Line(kMarchInterval932, "  7.5e1 ")}),
       With([](Settings& s) { s.MarchInterval = 75; })},
      {"interval in hexadecimal", InSection({Line(kMarchInterval932, "&H50")}),
       With([](Settings& s) { s.MarchInterval = 0; })},
      {"interval of 255 bytes", InSection({Line(kMarchInterval932, digits253)}),
       With([](Settings& s) { s.MarchInterval = 75; })},
      {"interval of 256 bytes loses its last digit",
       InSection({Line(kMarchInterval932, "0" + digits253)}),
       With([](Settings& s) { s.MarchInterval = 7; })},
      {"back kind -1.5", InSection({Line(kBackKind932, "-1.5")}),
       With([](Settings& s) { s.BackKind = BackgroundKindOf(-2); })},
      {"back kind 5 kept", InSection({Line(kBackKind932, "5")}),
       With([](Settings& s) { s.BackKind = BackgroundKindOf(5); })},
      {"colour 16711680 is blue", InSection({Line(kBackColor932, "16711680")}),
       With([](Settings& s) { s.BackColor = 0xFF0000; })},
      {"colour 2.5", InSection({Line(kBackColor932, "2.5")}),
       With([](Settings& s) { s.BackColor = 2; })},
      {"colour 3.5", InSection({Line(kBackColor932, "3.5")}),
       With([](Settings& s) { s.BackColor = 4; })},
      {"colour -1", InSection({Line(kBackColor932, "-1")}),
       With([](Settings& s) { s.BackColor = -1; })},
      {"colour out of range", InSection({Line(kBackColor932, "2147483648")}), kDefaults},
      {"colour beyond any double", InSection({Line(kBackColor932, "1e999")}), kDefaults},
      {"repeat 3", InSection({Line(kBgmRepeat932, " 3")}),
       With([](Settings& s) { s.BgmRepeat = 3; })},
      {"music kind 2 without a file", InSection({bgmKind2, Line(kBgmFile932, "")}), kDefaults},
      {"music kind 2 with a missing file",
       InSection({bgmKind2, Line(kBgmFile932, "{dir}/gone.mp3")}), kDefaults},
      {"music kind 1 with a missing file",
       InSection({Line(kBgmKind932, "1"), Line(kBgmFile932, "{dir}/gone.mp3")}),
       With([](Settings& s) { s.BgmKind = MusicKind::AudioCd; })},
      {"music kind 2 with a file", InSection({bgmKind2, Line(kBgmFile932, music)}),
       Settings{BackgroundKind::Desktop, 0, 75, MusicKind::MusicFile, 0, "{dir}/music.mp3"}},
      {"music kind 7 with a file kept",
       InSection({Line(kBgmKind932, "7"), Line(kBgmFile932, music)}),
       Settings{BackgroundKind::Desktop, 0, 75, MusicKindOf(7), 0, "{dir}/music.mp3"}},
      {"music file named in code page 932",
       InSection({bgmKind2, Line(kBgmFile932, "{dir}/\x8B\xC8.wav")}),
       Settings{BackgroundKind::Desktop, 0, 75, MusicKind::MusicFile, 0, "{dir}/曲.wav"}},
      {"music file is a folder", InSection({bgmKind2, Line(kBgmFile932, folder)}), kDefaults},
      {"music file is a folder with a separator",
       InSection({bgmKind2, Line(kBgmFile932, folder + "/")}), kDefaults},
      {"music file is a folder with a backslash",
       InSection({bgmKind2, Line(kBgmFile932, folder + "\\")}), kDefaults},
      {"keys of another section", "[Other]\r\n" + Line(kMarchInterval932, "80"), kDefaults},
      {"section name in other case", "[SECTION]\r\n" + Line(kMarchInterval932, "80"),
       With([](Settings& s) { s.MarchInterval = 80; })},
      {"LF lines", "[Section]\n" + kMarchInterval932 + "=80\n" + kBgmRepeat932 + "=2\n",
       Settings{BackgroundKind::Desktop, 0, 80, MusicKind::None, 2, ""}},
      {"CRLF lines without a last break",
       InSection({Line(kBgmRepeat932, "2"), kMarchInterval932 + "=80"}),
       Settings{BackgroundKind::Desktop, 0, 80, MusicKind::None, 2, ""}},
      {"first of two keys",
       InSection({Line(kMarchInterval932, "80"), Line(kMarchInterval932, "90")}),
       With([](Settings& s) { s.MarchInterval = 80; })},
      {"two sections of one name",
       InSection({Line(kMarchInterval932, "80")}) + "[Other]\r\n" +
           InSection({Line(kMarchInterval932, "90"), Line(kBgmRepeat932, "2")}),
       Settings{BackgroundKind::Desktop, 0, 80, MusicKind::None, 2, ""}},
      {"UTF-8 file with its mark", "\xEF\xBB\xBF[Section]\r\n行進間隔=80\r\nBGMﾘﾋﾟｰﾄ=2\r\n",
       Settings{BackgroundKind::Desktop, 0, 80, MusicKind::None, 2, ""}},
  };
  for (const Case& c : cases) {
    Settings expected = c.expected;
    // The expected file name holds "{dir}" too and must be expanded the same way as the file text
    // it came from.
    expected.BgmFile = Expand(expected.BgmFile);
    EXPECT_EQ(Load(c.file), expected) << c.what;
  }
}

// Loading must not create the file it failed to find.
TEST_F(LoadSettingsTest, NoFileGivesDefaultsAndCreatesNothing) {
  EXPECT_EQ(Load(std::nullopt), kDefaults);
  EXPECT_FALSE(fs::exists(IniPath()));
}

// Unreadable values keep what MarchInterval and BackColor held, while keys missing from the file
// reset BackKind, BgmKind and BgmRepeat to their defaults.
TEST_F(LoadSettingsTest, UnreadableValueKeepsWhatTheFieldHeld) {
  WriteBytes(IniPath(), InSection({Line(kMarchInterval932, "abc"), Line(kBackColor932, "x")}));
  Settings settings{BackgroundKind::Colour, 2, 3, MusicKindOf(4), 5, ""};
  LoadSettings(settings, IniPath());
  EXPECT_EQ(settings, (Settings{BackgroundKind::Desktop, 2, 3, MusicKind::None, 0, ""}));
}

TEST_F(LoadSettingsTest, FileMadeWithIconv) {
  // A file from the test data folder that the build names through KELVADRIN_SETTINGS_TEST_DATA,
  // not one written by WriteBytes.
  fs::path file = fs::path(KELVADRIN_SETTINGS_TEST_DATA) / "made_with_iconv.ini";
  Settings settings;
  LoadSettings(settings, file);
  EXPECT_EQ(settings, (Settings{BackgroundKind::Colour, 16711680, 120, MusicKind::AudioCd, 3, ""}));
  // "ソ" and "表" end in the byte of "\"; the path still reads back whole.
  EXPECT_EQ(ReadIni("Section", "BGMﾌｧｲﾙ", file), "C:\\ソフト\\表.mp3");
}

TEST_F(LoadSettingsTest, GarbageAndHugeFilesAreReadWithoutHarm) {
  // A fixed seed makes the 65536 random bytes the same on every run, so a failing case can be
  // repeated.
  std::mt19937 random(2024);
  std::string garbage(1 << 16, '\0');
  for (char& byte : garbage) byte = static_cast<char>(random() & 0xFF);
  const std::string tenMegabytes(10 << 20, 'x');
  const std::string interval80 = Line(kMarchInterval932, "80");
  struct Case {
    const char* what;
    std::string file;
    Settings expected;
  };
  const Case cases[] = {
      {"garbage", garbage, kDefaults},
      {"garbage, then the section", garbage + "\r\n" + InSection({interval80}),
       Settings{BackgroundKind::Desktop, 0, 80, MusicKind::None, 0, ""}},
      {"the section, then garbage", InSection({interval80}) + garbage,
       Settings{BackgroundKind::Desktop, 0, 80, MusicKind::None, 0, ""}},
      {"10 MB without a line break", tenMegabytes, kDefaults},
      {"a 10 MB line before the key", InSection({Line("pad", tenMegabytes), interval80}),
       Settings{BackgroundKind::Desktop, 0, 80, MusicKind::None, 0, ""}},
      {"a 10 MB value", InSection({Line(kMarchInterval932, "80" + tenMegabytes)}),
       Settings{BackgroundKind::Desktop, 0, 0, MusicKind::None, 0, ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.file), c.expected) << c.what;
  }
}

// A regular file counts even with a trailing "/" or "\"; folders, missing files, the empty path
// and bare separators never count.
TEST_F(LoadSettingsTest, FileExistsOnlyForReadableFiles) {
  const std::string dir = Folder().string();
  struct Case {
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {dir + "/music.mp3", true},
      {dir + "/曲.wav", true},
      {dir + "/music.mp3\\", true},
      {dir + "/music.mp3/", true},
      {dir + "/gone.mp3", false},
      {dir + "/songs", false},
      {dir + "/songs/", false},
      {dir + "/songs\\", false},
      {dir + "/songs//", false},
      {"", false},
      {"\\", false},
      {"/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
  }
}

}  // namespace
}  // namespace kel::settings
