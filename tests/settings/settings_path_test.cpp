/*
 * Checks where the settings file lives. SettingsFilePath takes the program folder and the user's
 * folder along with a probe that says whether a folder takes new files, and it keeps the program
 * folder when the probe says yes or the file is already there. CanCreateFilesIn is that probe, and
 * it must leave nothing behind. HeadlessPlatform's folders steer WriteSettingsFile and
 * LoadSettings. The user's folder comes from XDG_CONFIG_HOME, HOME and the user database, in that
 * order, with Environment putting the real variables back afterwards.
 */
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/folders.h"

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
  // Never created by the tests, so its absence afterwards shows that a call did not create it.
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
    // Clears the file a previous case may have written, so each case starts with only what it asks
    // for.
    fs::remove(Program() / "Kelvadrin.ini");
    if (c.fileInProgramFolder) WriteBytes(Program() / "Kelvadrin.ini", "");
    // Fails the case if the probe is asked about any folder but the program's, and answers with
    // the case's writability.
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
  // The program folder does not exist, so it cannot take files; the save goes to User(), which it
  // has to create.
  platform::headless::HeadlessPlatform platform;
  platform.SetFolders(Folder() / "no such folder", User());
  const Settings saved{BackgroundKind::Colour, 255, 90, MusicKind::AudioCd, 4, ""};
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
  EXPECT_EQ(loaded, (Settings{BackgroundKind::Desktop, 0, 75, MusicKind::None, 0, ""}));
  // Loading finds no file in either folder, gives the defaults, and leaves the program folder
  // empty and the user folder uncreated.
  EXPECT_TRUE(fs::is_empty(Program()));
  EXPECT_FALSE(fs::exists(User()));
}

TEST(UserSettingsFolder, FromTheEnvironmentOrTheUserDatabaseNeverASharedFolder) {
  using Hints = platform::UserFolderHints;
  struct Case {
    const char* what;
    Hints hints;
    const char* folder;
  };
  // Hints are, in order, XDG_CONFIG_HOME, HOME and the user database's home; empty or relative
  // ones are passed over, and the result is empty when none is left.
  const Case cases[] = {
      {"XDG_CONFIG_HOME first", {"/config", "/home/me", "/db"}, "/config/kelvadrin"},
      {"HOME without XDG_CONFIG_HOME",
       {std::nullopt, "/home/me", "/db"},
       "/home/me/.config/kelvadrin"},
      {"a relative XDG_CONFIG_HOME counts for nothing",
       {"config", "/home/me", {}},
       "/home/me/.config/kelvadrin"},
      {"empty variables count for nothing", {"", "", "/db/me"}, "/db/me/.config/kelvadrin"},
      {"the user database without HOME",
       {std::nullopt, std::nullopt, "/db/me"},
       "/db/me/.config/kelvadrin"},
      {"nothing known", {std::nullopt, std::nullopt, std::nullopt}, ""},
      {"only relative folders", {"config", "home", "db"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::UserSettingsFolderFrom(c.hints), fs::path(c.folder)) << c.what;
  }
}

// The real environment, changed for the test and put back after it.
class Environment {
 public:
  // Remembers the value at construction; the destructor sets it back, or unsets the variable if it
  // had none. Copying is deleted so the restore happens once, and name_ must outlive the object.
  explicit Environment(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~Environment() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(UserSettingsFolder, WithoutHomeOrXdgConfigHomeTheUserDatabaseNamesIt) {
  const Environment home("HOME");
  const Environment config("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", "/config", 1);
  setenv("HOME", "/home/me", 1);
  EXPECT_EQ(platform::DefaultUserSettingsFolder(), fs::path("/config/kelvadrin"));
  // Removing the variables one at a time shows each source taking over from the one before it.
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::DefaultUserSettingsFolder(), fs::path("/home/me/.config/kelvadrin"));
  unsetenv("HOME");
  const passwd* me = getpwuid(geteuid());
  ASSERT_NE(me, nullptr) << "this test's user has no entry in the user database";
  EXPECT_EQ(platform::DefaultUserSettingsFolder(), fs::path(me->pw_dir) / ".config" / "kelvadrin");
}

// With no folder of the user's own, the settings stay in the program's folder; where that
// takes no files the save fails, as any failed save does.
TEST(UserSettingsFolder, WithoutOneTheProgramsFolderIsTheOnlyPlace) {
  const auto cannotWrite = [](const fs::path&) { return false; };
  // An empty user folder leaves the program folder as the answer even though the probe says it
  // takes no files.
  EXPECT_EQ(SettingsFilePath({"/opt/kelvadrin", {}}, cannotWrite),
            fs::path("/opt/kelvadrin/Kelvadrin.ini"));
}

}  // namespace
}  // namespace kel::settings
