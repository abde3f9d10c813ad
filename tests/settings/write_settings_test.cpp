#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings_fixtures.h"

namespace kel::settings {
namespace {

using namespace fixtures;

std::string OldFile() {
  return "[Section]\r\n" + Line(kBgmKind932, "2") + Line(kBgmFile932, "old.mp3");
}

class WriteSettingsTest : public TempFolderTest {
 protected:
  fs::path IniPath() const { return Folder() / "Kelvadrin.ini"; }
};

TEST_F(WriteSettingsTest, DefaultsGiveTheDialogsFile) {
  ASSERT_TRUE(WriteSettingsFile(Settings{0, 0, 75, 0, 0, ""}, IniPath()));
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
  const Settings cases[] = {
      {0, 0, 75, 0, 0, ""},
      {1, 16711680, 120, 2, 0, music},
      {1, 0xFFFFFF, 1, 1, 99, music},
      {-1, -2147483643, -32768, 7, 32767, ""},
      {32767, 2147483647, 0, 0, -1, ""},
  };
  for (const Settings& saved : cases) {
    ASSERT_TRUE(WriteSettingsFile(saved, IniPath()));
    Settings loaded;
    LoadSettings(loaded, IniPath());
    EXPECT_EQ(loaded, saved) << saved.BackColor;
  }
}

TEST_F(WriteSettingsTest, AWriteChangesOnlyItsKeysLine) {
  const std::string interval = kMarchInterval932;
  const std::string before = "; saved by hand\n[Other]\nkey=1\n\n[Section]\n" + interval +
                             " = 80\n" + kBackKind932 + "=1\n[Last]\nx=y";
  WriteBytes(IniPath(), before);
  ASSERT_TRUE(WriteIni("Section", "行進間隔", " 90", IniPath()));
  ASSERT_TRUE(WriteIni("Section", "BGMﾘﾋﾟｰﾄ", " 2", IniPath()));
  ASSERT_TRUE(WriteIni("New", "k", "v", IniPath()));
  EXPECT_EQ(ReadBytes(IniPath()),
            "; saved by hand\n[Other]\nkey=1\n\n[Section]\n" + interval + " = 90\n" + kBackKind932 +
                "=1\n" + Line(kBgmRepeat932, " 2") + "[Last]\nx=y\r\n[New]\r\nk=v\r\n");
}

TEST_F(WriteSettingsTest, RefusedValuesLeaveTheKeyAsItWas) {
  const std::string before = OldFile();
  WriteBytes(IniPath(), before);
  const std::string refused[] = {"a\r\nBGM区分=2", "a\nb", "a\rb", std::string("a\0b", 3), "😀"};
  for (const std::string& value : refused) {
    EXPECT_FALSE(WriteIni("Section", "BGMﾌｧｲﾙ", value, IniPath()));
    EXPECT_EQ(ReadBytes(IniPath()), before);
  }
  EXPECT_EQ(ReadIni("Section", "BGMﾌｧｲﾙ", IniPath()), "old.mp3");

  fs::path absent = Folder() / "absent.ini";
  EXPECT_FALSE(WriteIni("Section", "k", "a\nb", absent));
  EXPECT_FALSE(fs::exists(absent));
}

TEST_F(WriteSettingsTest, AFailedWriteLeavesTheOldFile) {
  const std::string before = OldFile();
  WriteBytes(IniPath(), before);
  // The new file cannot be made where it would go.
  fs::create_directory(Folder() / "Kelvadrin.ini.tmp");
  EXPECT_FALSE(WriteIni("Section", "BGMﾌｧｲﾙ", "new.mp3", IniPath()));
  EXPECT_EQ(ReadBytes(IniPath()), before);

  // A folder where the file should be is never replaced.
  fs::path folder = Folder() / "folder.ini";
  fs::create_directory(folder);
  EXPECT_FALSE(WriteIni("Section", "k", "v", folder));
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(WriteSettingsTest, WriteCreatesTheFolder) {
  fs::path file = Folder() / "user" / "kelvadrin" / "Kelvadrin.ini";
  ASSERT_TRUE(WriteIni("Section", "k", "v", file));
  EXPECT_EQ(ReadBytes(file), "[Section]\r\nk=v\r\n");
}

}  // namespace
}  // namespace kel::settings
