// Settings files a save keeps its hands off: one the user marked read-only, one in UTF-16, and
// any that another user could send elsewhere (a link of theirs, a folder they may change). A file
// it does replace stays its owner's, with its group, permissions and access list.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Differs from whatever a save of kNewSettings writes, so comparing a file's bytes with kOldFile
// tells whether the save wrote to it.
const std::string kOldFile = "[Section]\r\n" + Line(kMarchInterval932, " 90");
const Settings kNewSettings{BackgroundKind::Colour, 255, 80, MusicKind::None, 3, ""};

class ProtectedFilesTest : public TempFolderTest {
 protected:
  fs::path IniPath() const { return Folder() / "Kelvadrin.ini"; }
};

// The save must refuse without touching the bytes or the mode, and the folder must still hold just
// this one file, with no temporary copy left. Once owner write is added back, the same call
// succeeds, which shows the refusal came from the mode.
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

// Splits each 16-bit unit into two bytes in the chosen order: the mark U+FEFF becomes FE FF
// big-endian and FF FE little-endian. Units above the 16-bit range never appear in the texts used.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// In either byte order none of the keys are recognized, so loading gives the defaults, and the
// save must leave the bytes exactly as they were.
TEST_F(ProtectedFilesTest, AFileInUtf16ReadsAsDefaultsAndIsKeptByteForByte) {
  for (const bool bigEndian : {false, true}) {
    const std::string bytes =
        Utf16(u"\uFEFF[Section]\r\n背景区分= 1\r\n行進間隔= 90\r\nBGMﾘﾋﾟｰﾄ= 4\r\n", bigEndian);
    WriteBytes(IniPath(), bytes);
    Settings loaded;
    LoadSettings(loaded, IniPath());
    EXPECT_EQ(loaded, (Settings{BackgroundKind::Desktop, 0, 75, MusicKind::None, 0, ""}))
        << "big-endian " << bigEndian;
    EXPECT_FALSE(WriteSettingsFile(kNewSettings, IniPath()));
    EXPECT_EQ(ReadBytes(IniPath()), bytes) << "big-endian " << bigEndian;
  }
}

// Where the settings file lies decides whether a save may write through its name.
struct Place {
  // The case name also names the subfolder and the link target; stored is the result
  // WriteSettingsFile must return and whether the bytes must change.
  const char* what;
  fs::perms folderMode;
  bool folderOfAnotherUser = false;
  bool folderOfAnotherGroup = false;
  bool link = false;  // the name is a link to a file in our own folder
  bool linkOfAnotherUser = false;
  bool stored = true;
};

// Making these places needs chown or lchown to another owner or group, which the loop only tries
// when running as the administrator.
bool NeedsAnotherUser(const Place& place) {
  return place.folderOfAnotherUser || place.folderOfAnotherGroup || place.linkOfAnotherUser;
}

// The positional fields after folderMode are folderOfAnotherUser, folderOfAnotherGroup, link,
// linkOfAnotherUser and stored. A sticky shared folder and a folder of our own group are written
// through, whereas a world-changeable folder without the sticky bit, another user's folder or
// link, and a folder another group may change are all refused.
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
    // Link targets go straight into Folder(), a folder of our own, so only the name's folder
    // varies from place to place.
    const fs::path folder = Folder() / place.what;
    const fs::path ownFile = Folder() / (std::string(place.what) + ".ini");
    fs::create_directories(folder);
    const fs::path name = folder / "Kelvadrin.ini";
    WriteBytes(place.link ? ownFile : name, kOldFile);
    if (place.link) fs::create_symlink(ownFile, name);
    // lchown changes the owner of the link itself, not of the file it points to.
    if (place.linkOfAnotherUser) ASSERT_EQ(lchown(name.c_str(), kOtherUser, -1), 0);
    if (place.folderOfAnotherUser) ASSERT_EQ(chown(folder.c_str(), kOtherUser, -1), 0);
    // The group is always set, so a group-writable folder belongs to the effective group unless
    // the place wants the other group.
    ASSERT_EQ(chown(folder.c_str(), -1, place.folderOfAnotherGroup ? kOtherGroup : getegid()), 0);
    fs::permissions(folder, place.folderMode);

    EXPECT_EQ(WriteSettingsFile(kNewSettings, name), place.stored) << place.what;
    const fs::path written = place.link ? ownFile : name;
    // Through a link the save must write the target, and the name must stay a link rather than be
    // replaced by a regular file.
    EXPECT_EQ(ReadBytes(written) != kOldFile, place.stored) << place.what;
    EXPECT_EQ(fs::is_symlink(name), place.link) << place.what;
    fs::permissions(folder, own);
  }
  if (passedOver > 0) {
    GTEST_SKIP() << passedOver << " places need files of another user, which only the "
                 << "administrator can make";
  }
}

// An access list in the form the kernel keeps it: the owner may read and write, the other user
// may read, the group and everyone else nothing.
std::vector<char> AccessListWithAnotherReader() {
  // Each entry is 2 + 2 + 4 = 8 bytes with no padding, so the list is 4 version bytes plus 5 × 8 =
  // 44 bytes.
  struct Entry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
  };
  constexpr std::uint32_t kNoId = 0xFFFFFFFF;
  const std::uint32_t version = 2;
  const Entry entries[] = {{0x01, 6, kNoId},
                           {0x02, 4, kOtherUser},
                           {0x04, 0, kNoId},
                           {0x10, 4, kNoId},
                           {0x20, 0, kNoId}};
  std::vector<char> list(sizeof version + sizeof entries);
  std::memcpy(list.data(), &version, sizeof version);
  std::memcpy(list.data() + sizeof version, entries, sizeof entries);
  return list;
}

// A failed read, for a file without a list or on a file system without lists, gives an empty
// vector, so such files still compare equal before and after.
std::vector<char> AccessListOf(const fs::path& file) {
  std::vector<char> list(512);
  const ssize_t size = getxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size());
  list.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
  return list;
}

// Mode 03660 carries the set-group-id and sticky bits, which is why the check masks st_mode with
// 07777 instead of 0777. In the link case the file is kept.ini and the administrator's link points
// at it.
TEST_F(ProtectedFilesTest, AReplacedFileKeepsItsOwnerGroupModeAndAccessList) {
  if (geteuid() != 0) GTEST_SKIP() << "only the administrator can make files of another user";
  struct Kept {
    const char* what;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool throughLink = false;
    bool accessList = false;
  };
  int passedOver = 0;
  for (const Kept& kept : {
           // sudo kelvadrin /c with the user's HOME.
           Kept{"a user's private file saved by the administrator", kOtherUser, kOtherGroup, 0600},
           Kept{"a file of another group, through the administrator's link", 0, kOtherGroup, 0640,
                true},
           Kept{"a user's file with an access list", kOtherUser, kOtherGroup, 0640, false, true},
           Kept{"set-group-id and sticky bits", kOtherUser, kOtherGroup, 03660},
       }) {
    const fs::path folder = Folder() / kept.what;
    fs::create_directories(folder);
    const fs::path file = folder / (kept.throughLink ? "kept.ini" : "Kelvadrin.ini");
    const fs::path name = folder / "Kelvadrin.ini";
    WriteBytes(file, kOldFile);
    if (kept.throughLink) fs::create_symlink(file, name);
    ASSERT_EQ(chown(file.c_str(), kept.owner, kept.group), 0);
    ASSERT_EQ(chmod(file.c_str(), kept.mode), 0);
    const std::vector<char> list = AccessListWithAnotherReader();
    if (kept.accessList &&
        setxattr(file.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
      // Only a file system that keeps no access lists is allowed to refuse; that case is counted
      // and reported as a skip at the end.
      ASSERT_EQ(errno, ENOTSUP) << kept.what;
      ++passedOver;  // the test folder's file system keeps no access lists
      continue;
    }
    // Read after setting the list, so the check after the save covers files with a list and files
    // without one alike.
    const std::vector<char> listBefore = AccessListOf(file);

    EXPECT_TRUE(WriteSettingsFile(kNewSettings, name)) << kept.what;
    EXPECT_NE(ReadBytes(file), kOldFile) << kept.what;
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, kept.owner) << kept.what;
    EXPECT_EQ(after.st_gid, kept.group) << kept.what;
    EXPECT_EQ(after.st_mode & 07777, kept.mode) << kept.what;
    EXPECT_EQ(AccessListOf(file), listBefore) << kept.what;
    EXPECT_EQ(fs::is_symlink(name), kept.throughLink) << kept.what;
  }
  if (passedOver > 0) GTEST_SKIP() << "the test folder's file system keeps no access lists";
}

// A user who may write a file of another owner or group, but cannot give a new file that owner
// or group, leaves the old file as it is: the save fails as any other.
TEST_F(ProtectedFilesTest, ASaveThatCannotKeepTheOwnerOrGroupFailsAndKeepsTheOldFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only the administrator can make files of another user";
  struct Foreign {
    const char* what;
    uid_t owner;
    gid_t group;
  };
  for (const Foreign& foreign :
       {Foreign{"the administrator's file", 0, 0},
        Foreign{"our own file of the administrator's group", kOtherUser, 0}}) {
    // The saver's own folder, in reach of the saver.
    const fs::path folder = Folder() / foreign.what;
    fs::create_directories(folder);
    // Owner-only access plus search for group and others lets the dropped user reach its subfolder
    // without being able to list or write Folder().
    fs::permissions(Folder(),
                    fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    // The folder belongs to the dropped user, so the saver could create a temporary file there;
    // the 0666 mode lets it write the old file. Only the owner or group it cannot give a new file
    // stands in the way.
    ASSERT_EQ(chown(folder.c_str(), kOtherUser, kOtherGroup), 0);
    const fs::path name = folder / "Kelvadrin.ini";
    WriteBytes(name, kOldFile);
    ASSERT_EQ(chown(name.c_str(), foreign.owner, foreign.group), 0);
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);

    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      // Supplementary groups and the group are dropped before the user, because once the user
      // changes the process may no longer change its groups.
      const bool dropped = setgroups(0, nullptr) == 0 &&
                           setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
                           setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
      _exit(!dropped ? 2 : WriteSettingsFile(kNewSettings, name) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << foreign.what << ": 0 refused, 1 saved, 2 no user change";
    EXPECT_EQ(ReadBytes(name), kOldFile) << foreign.what;
    struct stat after {};
    ASSERT_EQ(stat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, foreign.owner) << foreign.what;
    EXPECT_EQ(after.st_gid, foreign.group) << foreign.what;
    // One entry left means the refused save removed any temporary file it made.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << foreign.what << ": a temporary file was left behind";
  }
}

}  // namespace
}  // namespace kel::settings
