/*
 * Tests writing the settings file: WriteSettingsFile stores a whole Settings, WriteIni and
 * WriteIniValues store keys into a section, and LoadSettings and ReadIni read them back. Each test
 * works in the fixture's own folder and compares the exact bytes left on disk. They also check
 * that a refused or failed write leaves the old file as it was, and how links, missing folders and
 * leftover temporary files are handled.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings_fixtures.h"

namespace kel::settings {
namespace {

using namespace fixtures;

// The file the refusal and failure tests start from: a BgmKind of 2 and a music file of old.mp3,
// neither with a blank before its value.
std::string OldFile() {
  return "[Section]\r\n" + Line(kBgmKind932, "2") + Line(kBgmFile932, "old.mp3");
}

class WriteSettingsTest : public TempFolderTest {
 protected:
  fs::path IniPath() const { return Folder() / "Kelvadrin.ini"; }
};

TEST_F(WriteSettingsTest, DefaultsGiveTheDialogsFile) {
  ASSERT_TRUE(WriteSettingsFile(Settings{BackgroundKind::Desktop, 0, 75, MusicKind::None, 0, ""},
                                IniPath()));
  // Keys come out in one fixed order, each number with a leading blank and the empty music path
  // with nothing after its key.
  EXPECT_EQ(ReadBytes(IniPath()), "[Section]\r\n" + Line(kBackKind932, " 0") +
                                      Line(kBackColor932, " 0") + Line(kMarchInterval932, " 75") +
                                      Line(kBgmKind932, " 0") + Line(kBgmRepeat932, " 0") +
                                      Line(kBgmFile932, ""));
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

TEST_F(WriteSettingsTest, WhatIsSavedLoadsBack) {
  const std::string music = (Folder() / "曲 1.mp3").string();
  WriteBytes(music, "ID3");
  // Besides ordinary values, the cases hold kinds outside the named ones and the extremes of the
  // 32-bit and 16-bit ranges, so each field must come back exactly as saved.
  const Settings cases[] = {
      {BackgroundKind::Desktop, 0, 75, MusicKind::None, 0, ""},
      {BackgroundKind::Colour, 16711680, 120, MusicKind::MusicFile, 0, music},
      {BackgroundKind::Colour, 0xFFFFFF, 1, MusicKind::AudioCd, 99, music},
      {BackgroundKindOf(-1), -2147483643, -32768, MusicKindOf(7), 32767, ""},
      {BackgroundKindOf(32767), 2147483647, 0, MusicKind::None, -1, ""},
  };
  for (const Settings& saved : cases) {
    ASSERT_TRUE(WriteSettingsFile(saved, IniPath()));
    Settings loaded;
    LoadSettings(loaded, IniPath());
    // BackColor differs in all five cases, so printing it names the case that failed.
    EXPECT_EQ(loaded, saved) << saved.BackColor;
  }
}

TEST_F(WriteSettingsTest, AWriteChangesOnlyItsKeysLine) {
  const std::string interval = kMarchInterval932;
  // A hand-made file with LF line ends, a comment, another section, blanks around one '=' and a
  // last line with no line end; the writes must leave all of it as it is.
  const std::string before = "; saved by hand\n[Other]\nkey=1\n\n[Section]\n" + interval +
                             " = 80\n" + kBackKind932 + "=1\n[Last]\nx=y";
  WriteBytes(IniPath(), before);
  ASSERT_TRUE(WriteIni("Section", "行進間隔", " 90", IniPath()));
  ASSERT_TRUE(WriteIni("Section", "BGMﾘﾋﾟｰﾄ", " 2", IniPath()));
  ASSERT_TRUE(WriteIni("New", "k", "v", IniPath()));
  // The existing key keeps its text up to and including '=' and only its value changes; the new
  // key goes at the end of its section, before [Last]; the new section follows a CRLF that ends
  // the unterminated last line.
  EXPECT_EQ(ReadBytes(IniPath()),
            "; saved by hand\n[Other]\nkey=1\n\n[Section]\n" + interval + " = 90\n" + kBackKind932 +
                "=1\n" + Line(kBgmRepeat932, " 2") + "[Last]\nx=y\r\n[New]\r\nk=v\r\n");
}

TEST_F(WriteSettingsTest, RefusedValuesLeaveTheKeyAsItWas) {
  const std::string before = OldFile();
  WriteBytes(IniPath(), before);
  // Values with a line break of any kind or a NUL, which would split the line or add a key as the
  // first one tries, and a character with no code page 932 form.
  const std::string refused[] = {"a\r\nBGM区分=2", "a\nb", "a\rb", std::string("a\0b", 3), "😀"};
  for (const std::string& value : refused) {
    EXPECT_FALSE(WriteIni("Section", "BGMﾌｧｲﾙ", value, IniPath()));
    EXPECT_EQ(ReadBytes(IniPath()), before);
  }
  EXPECT_EQ(ReadIni("Section", "BGMﾌｧｲﾙ", IniPath()), "old.mp3");

  fs::path absent = Folder() / "absent.ini";
  // A refused value on a missing file creates no file at all.
  EXPECT_FALSE(WriteIni("Section", "k", "a\nb", absent));
  EXPECT_FALSE(fs::exists(absent));
}

TEST_F(WriteSettingsTest, AFailedWriteLeavesTheOldFile) {
  const std::string before = OldFile();
  WriteBytes(IniPath(), before);
  // A name so long that no temporary name beside it fits: the new file cannot be made.
  const fs::path longName = Folder() / std::string(250, 'k');
  WriteBytes(longName, before);
  // The write goes through a temporary file beside the target; when that cannot be made the call
  // fails and the old bytes stay.
  EXPECT_FALSE(WriteIni("Section", "BGMﾌｧｲﾙ", "new.mp3", longName));
  EXPECT_EQ(ReadBytes(longName), before);

  // A folder where the file should be is never replaced.
  fs::path folder = Folder() / "folder.ini";
  fs::create_directory(folder);
  EXPECT_FALSE(WriteIni("Section", "k", "v", folder));
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(WriteSettingsTest, ALinkedFileStaysALinkAndItsTargetIsWritten) {
  fs::create_directories(Folder() / "dotfiles");
  const fs::path target = Folder() / "dotfiles" / "kelvadrin.ini";
  WriteBytes(target, OldFile());
  fs::create_symlink(fs::path("dotfiles") / "kelvadrin.ini", IniPath());
  ASSERT_TRUE(WriteSettingsFile(Settings{BackgroundKind::Colour, 255, 80, MusicKind::None, 3, ""},
                                IniPath()));
  // The link is not replaced by a regular file, and its stored target text stays relative.
  EXPECT_TRUE(fs::is_symlink(IniPath()));
  EXPECT_EQ(fs::read_symlink(IniPath()), fs::path("dotfiles") / "kelvadrin.ini");
  // ReadIni gives the value without the blank written before numbers: stored as " 80", read as
  // "80".
  EXPECT_EQ(ReadIni("Section", "行進間隔", target), "80");
  // A link to a file not made yet gets its file.
  const fs::path dangling = Folder() / "dangling.ini";
  // This link's target is absolute and names a file that does not exist yet.
  fs::create_symlink(Folder() / "dotfiles" / "new.ini", dangling);
  ASSERT_TRUE(WriteIni("Section", "k", "v", dangling));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadBytes(Folder() / "dotfiles" / "new.ini"), "[Section]\r\nk=v\r\n");
}

// Characters that code page 932 holds only as a look-alike, so their bytes read back as other
// characters. A music path holding them must still name the user's file on the next run.
TEST_F(WriteSettingsTest, MusicPathsWithLookAlikeCharactersAreFoundAgain) {
  const char* names[] = {"a¢b.mp3", "a£b.mp3", "a¥b.mp3", "a¬b.mp3",  "a—b.mp3",
                         "a‖b.mp3", "a‾b.mp3", "a−b.mp3", "曲〜1.mp3"};
  for (const char* name : names) {
    // Each name is tried directly in the test folder and in a subfolder whose own name holds such
    // characters, so the whole path must survive, not just the file name.
    for (const fs::path& folder : {Folder(), Folder() / "〜¥ folder"}) {
      fs::create_directories(folder);
      const std::string music = (folder / PathFromUtf8(name)).string();
      WriteBytes(PathFromUtf8(music), "ID3");
      ASSERT_TRUE(WriteSettingsFile(
          Settings{BackgroundKind::Desktop, 0, 75, MusicKind::MusicFile, 0, music}, IniPath()))
          << name;
      Settings loaded;
      LoadSettings(loaded, IniPath());
      EXPECT_EQ(loaded.BgmFile, music) << name;
      EXPECT_EQ(loaded.BgmKind, MusicKind::MusicFile) << name;
      fs::remove(PathFromUtf8(music));
    }
  }
  // The file itself stays code page 932: the wave dash is stored as its two bytes.
  ASSERT_TRUE(WriteIni("Section", "BGMﾌｧｲﾙ", "曲〜1.mp3", IniPath()));
  // The literal is split after the last escape so that the '1' is not read as one more hex digit
  // of it.
  EXPECT_NE(ReadBytes(IniPath()).find(kBgmFile932 + "=\x8B\xC8\x81\x60"
                                                    "1.mp3"),
            std::string::npos);
}

TEST_F(WriteSettingsTest, ASaveRemovesWhatAnUnfinishedSaveLeft) {
  WriteBytes(IniPath(), OldFile());
  // Two leftovers with the same temporary suffix: the one named after our file must go, the one
  // named after another file must stay.
  WriteBytes(Folder() / "Kelvadrin.ini.tmp-0badf00d0001", "[Sect");
  WriteBytes(Folder() / "other.ini.tmp-0badf00d0001", "not ours");
  ASSERT_TRUE(WriteIni("Section", "BGMﾌｧｲﾙ", "new.mp3", IniPath()));
  EXPECT_FALSE(fs::exists(Folder() / "Kelvadrin.ini.tmp-0badf00d0001"));
  EXPECT_TRUE(fs::exists(Folder() / "other.ini.tmp-0badf00d0001"));
}

TEST_F(WriteSettingsTest, WriteCreatesTheFolder) {
  fs::path file = Folder() / "user" / "kelvadrin" / "Kelvadrin.ini";
  ASSERT_TRUE(WriteIni("Section", "k", "v", file));
  EXPECT_EQ(ReadBytes(file), "[Section]\r\nk=v\r\n");
}

// One locked write for all the keys: a value the file cannot hold is passed over, the others
// still land, in their order.
TEST_F(WriteSettingsTest, AValueTheFileCannotHoldIsPassedOverAndTheOthersStored) {
  WriteBytes(IniPath(), OldFile());
  // One value is refused, so the call reports failure, yet the other five are written.
  EXPECT_FALSE(WriteSettingsFile(
      Settings{BackgroundKind::Colour, 255, 80, MusicKind::None, 3, "a\nb.mp3"}, IniPath()));
  // Keys already present are changed where they stand, so BgmKind becomes " 0" in its old place
  // and BgmFile keeps old.mp3; the keys not yet present follow in the order they are written.
  EXPECT_EQ(ReadBytes(IniPath()), "[Section]\r\n" + Line(kBgmKind932, " 0") +
                                      Line(kBgmFile932, "old.mp3") + Line(kBackKind932, " 1") +
                                      Line(kBackColor932, " 255") + Line(kMarchInterval932, " 80") +
                                      Line(kBgmRepeat932, " 3"));
}

TEST_F(WriteSettingsTest, NothingStorableCreatesNoFile) {
  // An empty key is refused just like a value with a carriage return; with nothing left to store,
  // no file is made.
  const IniEntry refused[] = {{"k", "a\rb"}, {"", "v"}};
  EXPECT_FALSE(WriteIniValues("Section", refused, IniPath()));
  EXPECT_FALSE(fs::exists(IniPath()));
}

}  // namespace
}  // namespace kel::settings
