// Two programs saving the settings at the same moment, as two dialogs or a dialog and a script
// may: every save is whole, and no key is lost or mangled.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings_fixtures.h"

namespace kel::settings {
namespace {

using namespace fixtures;

constexpr int kSaves = 300;

Settings SavedBy(int saver) {
  return saver == 0 ? Settings{BackgroundKind::Desktop, 0, 75, MusicKind::None, 0, ""}
                    : Settings{BackgroundKind::Colour, 16711680, 120,
                               MusicKind::AudioCd,     7,        "/music/a b.mp3"};
}

class ConcurrentSaveTest : public TempFolderTest {};

TEST_F(ConcurrentSaveTest, TwoProcessesTimesThreeHundredSavesKeepAllSixKeysWhole) {
  const fs::path file = Folder() / "Kelvadrin.ini";
  pid_t savers[2] = {-1, -1};
  for (int saver = 0; saver < 2; ++saver) {
    savers[saver] = fork();
    ASSERT_GE(savers[saver], 0);
    if (savers[saver] == 0) {
      bool stored = true;
      for (int save = 0; save < kSaves; ++save) stored &= WriteSettingsFile(SavedBy(saver), file);
      _exit(stored ? 0 : 1);
    }
  }
  for (pid_t saver : savers) {
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save was refused";
  }

  // One section, six keys, each holding what one of the savers wrote.
  const std::string bytes = ReadBytes(file);
  std::set<std::string> lines;
  std::size_t lineCount = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "a torn last line";
    lines.insert(bytes.substr(start, end - start));
    ++lineCount;
    start = end + 2;
  }
  EXPECT_EQ(lineCount, 7u) << bytes;
  EXPECT_TRUE(lines.contains("[Section]"));
  const IniText ini(bytes);
  for (const auto& [key, values] : {std::pair{kBackKindKey, std::set<std::string>{"0", "1"}},
                                    {kBackColorKey, {"0", "16711680"}},
                                    {kMarchIntervalKey, {"75", "120"}},
                                    {kBgmKindKey, {"0", "1"}},
                                    {kBgmRepeatKey, {"0", "7"}},
                                    {kBgmFileKey, {"", "/music/a b.mp3"}}}) {
    EXPECT_TRUE(values.contains(ini.Value(kSection, key, kMaxValueBytes))) << key;
  }
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace kel::settings
