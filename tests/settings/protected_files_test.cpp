// Settings files a save keeps its hands off: one the user marked read-only, one in UTF-16, and
// any that another user could send elsewhere (a link of theirs, a folder they may change).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings_fixtures.h"

namespace kel::settings {
namespace {

using namespace fixtures;

// Debian's "nobody" and "nogroup": another user, and a group that is not ours.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

const std::string kOldFile = "[Section]\r\n" + Line(kMarchInterval932, " 90");
const Settings kNewSettings{1, 255, 80, 0, 3, ""};

class ProtectedFilesTest : public TempFolderTest {
 protected:
  fs::path IniPath() const { return Folder() / "Kelvadrin.ini"; }
};

TEST_F(ProtectedFilesTest, AReadOnlyFileIsKeptAsItIs) {
  WriteBytes(IniPath(), kOldFile);
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(IniPath(), readOnly);
  EXPECT_FALSE(WriteSettingsFile(kNewSettings, IniPath()));
  EXPECT_EQ(ReadBytes(IniPath()), kOldFile);
  EXPECT_EQ(fs::status(IniPath()).permissions(), readOnly);
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
  // Writable again, it is saved.
  fs::permissions(IniPath(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(WriteSettingsFile(kNewSettings, IniPath()));
}

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST_F(ProtectedFilesTest, AFileInUtf16ReadsAsDefaultsAndIsKeptByteForByte) {
  for (const bool bigEndian : {false, true}) {
    const std::string bytes =
        Utf16(u"\uFEFF[Section]\r\n背景区分= 1\r\n行進間隔= 90\r\nBGMﾘﾋﾟｰﾄ= 4\r\n", bigEndian);
    WriteBytes(IniPath(), bytes);
    Settings loaded;
    LoadSettings(loaded, IniPath());
    EXPECT_EQ(loaded, (Settings{0, 0, 75, 0, 0, ""})) << "big-endian " << bigEndian;
    EXPECT_FALSE(WriteSettingsFile(kNewSettings, IniPath()));
    EXPECT_EQ(ReadBytes(IniPath()), bytes) << "big-endian " << bigEndian;
  }
}

// Where the settings file lies decides whether a save may write through its name.
struct Place {
  const char* what;
  fs::perms folderMode;
  bool folderOfAnotherUser = false;
  bool folderOfAnotherGroup = false;
  bool link = false;  // the name is a link to a file in our own folder
  bool linkOfAnotherUser = false;
  bool stored = true;
};

bool NeedsAnotherUser(const Place& place) {
  return place.folderOfAnotherUser || place.folderOfAnotherGroup || place.linkOfAnotherUser;
}

TEST_F(ProtectedFilesTest, NoOtherUserCanSendTheSaveElsewhere) {
  using fs::perms;
  const perms own = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                    perms::others_exec;
  const perms groupWritable = own | perms::group_write;
  const perms everyone = perms::all;
  const perms shared = perms::all | perms::sticky_bit;
  const Place places[] = {
      {"our own folder", own},
      {"a folder anyone may change", everyone, false, false, false, false, false},
      {"a shared folder with the sticky bit", shared},
      {"our own link in a shared folder", shared, false, false, true},
      {"our own link in a folder anyone may change", everyone, false, false, true, false, false},
      {"a link planted by another user", shared, false, false, true, true, false},
      {"a folder of another user", own, true, false, false, false, false},
      {"a folder another group may change", groupWritable, false, true, false, false, false},
      {"a folder our own group may change", groupWritable},
  };
  const bool administrator = geteuid() == 0;
  int passedOver = 0;
  for (const Place& place : places) {
    if (NeedsAnotherUser(place) && !administrator) {
      ++passedOver;  // only the administrator can make files of another user
      continue;
    }
    const fs::path folder = Folder() / place.what;
    const fs::path ownFile = Folder() / (std::string(place.what) + ".ini");
    fs::create_directories(folder);
    const fs::path name = folder / "Kelvadrin.ini";
    WriteBytes(place.link ? ownFile : name, kOldFile);
    if (place.link) fs::create_symlink(ownFile, name);
    if (place.linkOfAnotherUser) ASSERT_EQ(lchown(name.c_str(), kOtherUser, -1), 0);
    if (place.folderOfAnotherUser) ASSERT_EQ(chown(folder.c_str(), kOtherUser, -1), 0);
    ASSERT_EQ(chown(folder.c_str(), -1, place.folderOfAnotherGroup ? kOtherGroup : getegid()), 0);
    fs::permissions(folder, place.folderMode);

    EXPECT_EQ(WriteSettingsFile(kNewSettings, name), place.stored) << place.what;
    const fs::path written = place.link ? ownFile : name;
    EXPECT_EQ(ReadBytes(written) != kOldFile, place.stored) << place.what;
    EXPECT_EQ(fs::is_symlink(name), place.link) << place.what;
    fs::permissions(folder, own);
  }
  if (passedOver > 0) {
    GTEST_SKIP() << passedOver << " places need files of another user, which only the "
                 << "administrator can make";
  }
}

}  // namespace
}  // namespace kel::settings
