#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings_fixtures.h"

namespace kel::settings {
namespace {

using namespace fixtures;

class SettingsPathTest : public TempFolderTest {
 protected:
  fs::path Program() const { return Folder() / "program"; }
  fs::path User() const { return Folder() / "user"; }
};

TEST_F(SettingsPathTest, ProgramFolderUnlessItCannotKeepTheFile) {
  struct Case {
    const char* what;
    bool fileInProgramFolder;
    bool programFolderWritable;
    bool inProgramFolder;
  };
  const Case cases[] = {
      {"writable folder", false, true, true},
      {"writable folder with its file", true, true, true},
      {"read-only folder with its file", true, false, true},
      {"read-only folder without a file", false, false, false},
  };
  fs::create_directories(Program());
  for (const Case& c : cases) {
    fs::remove(Program() / "Kelvadrin.ini");
    if (c.fileInProgramFolder) WriteBytes(Program() / "Kelvadrin.ini", "");
    auto probe = [&](const fs::path& folder) {
      EXPECT_EQ(folder, Program());
      return c.programFolderWritable;
    };
    fs::path expected = (c.inProgramFolder ? Program() : User()) / "Kelvadrin.ini";
    EXPECT_EQ(SettingsFilePath({Program(), User()}, probe), expected) << c.what;
  }
}

TEST_F(SettingsPathTest, TheProbeLeavesNothingBehind) {
  fs::create_directories(Program());
  EXPECT_TRUE(CanCreateFilesIn(Program()));
  EXPECT_TRUE(fs::is_empty(Program()));
  EXPECT_FALSE(CanCreateFilesIn(Folder() / "missing"));
  EXPECT_FALSE(fs::exists(Folder() / "missing"));
}

// A program folder that takes no files: saving goes to the user's folder, and loading finds
// the settings there.
TEST_F(SettingsPathTest, ReadOnlyProgramFolderKeepsSettingsPerUser) {
  platform::headless::HeadlessPlatform platform;
  platform.SetFolders(Folder() / "no such folder", User());
  const Settings saved{1, 255, 90, 1, 4, ""};
  ASSERT_TRUE(WriteSettingsFile(saved, platform));
  EXPECT_TRUE(fs::exists(User() / "Kelvadrin.ini"));

  Settings loaded;
  LoadSettings(loaded, platform);
  EXPECT_EQ(loaded, saved);
}

TEST_F(SettingsPathTest, LoadingThroughThePlatformTouchesNoFolder) {
  fs::create_directories(Program());
  platform::headless::HeadlessPlatform platform;
  platform.SetFolders(Program(), User());
  Settings loaded;
  LoadSettings(loaded, platform);
  EXPECT_EQ(loaded, (Settings{0, 0, 75, 0, 0, ""}));
  EXPECT_TRUE(fs::is_empty(Program()));
  EXPECT_FALSE(fs::exists(User()));
}

}  // namespace
}  // namespace kel::settings
