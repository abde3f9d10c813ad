// Files from outside are opened without waiting and judged by what opened: a pipe at the name,
// even one swapped in between a look and the open, is refused at once, never waited on. And the
// lines the program writes on the standard error carry no control characters.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "app/desktop_picture.h"
#include "forms/png_file.h"
#include "platform/messages.h"
#include "platform/outside_files.h"
#include "settings/settings_file.h"
#include "tests/test_folder.h"

namespace kel::platform {
namespace {

namespace fs = std::filesystem;

// Runs the work in a child process that an alarm ends after `seconds`: true when it finished.
bool FinishesWithin(unsigned seconds, const std::function<void()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(seconds);
    work();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(OutsideFiles, APipeAtTheNameIsRefusedAtOnceByEveryReader) {
  kel::testing::TestFolder folder;
  const fs::path pipe = folder.Path() / "Kelvadrin.ini";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(FinishesWithin(10, [&] {
    if (!std::holds_alternative<OutsideFileProblem>(ReadOutsideFile(pipe, 1 << 20))) _exit(1);
    if (OpensAsRegularFile(pipe)) _exit(1);
    if (settings::FileExists(pipe.string())) _exit(1);
    if (!settings::ReadIni("Section", "k", pipe).empty()) _exit(1);
    if (!std::holds_alternative<std::string>(app::ReadDesktopPicture(pipe))) _exit(1);
  }));
}

// A pipe swapped in for the picture in a tight loop, over 200 reads: each is a picture or
// a refusal, and none waits.
TEST(OutsideFiles, APipeSwappedInForThePictureIsNeverWaitedOn) {
  kel::testing::TestFolder folder;
  const fs::path picture = folder.Path() / "desktop.png";
  const fs::path regular = folder.Path() / "regular.png";
  const fs::path pipe = folder.Path() / "pipe.png";
  ASSERT_TRUE(forms::WritePng(regular, {4, 4, std::vector<Pixel>(16, 0x336699)}));
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(FinishesWithin(20, [&] {
    std::atomic<bool> done = false;
    std::thread swapper([&] {
      const fs::path staged = folder.Path() / "staged";
      for (int i = 0; !done; ++i) {
        // A hard link to each in turn, renamed over the name: the name is always one of them.
        link((i % 2 == 0 ? regular : pipe).c_str(), staged.c_str());
        rename(staged.c_str(), picture.c_str());
      }
    });
    int pictures = 0;
    for (int read = 0; read < 200; ++read) {
      if (std::holds_alternative<PixelBuffer>(app::ReadDesktopPicture(picture))) ++pictures;
    }
    done = true;
    swapper.join();
    std::printf("%d of 200 reads found the picture\n", pictures);
  }));
}

TEST(Messages, ControlCharactersAreWrittenEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  for (const Case& c : {
           Case{"\x1b[31mx", "\\x1B[31mx"},  // --backend $'\e[31mx'
           Case{"a\nkelvadrin: forged", "a\\x0Akelvadrin: forged"},
           Case{"bell\a, tab\t, delete\x7f", "bell\\x07, tab\\x09, delete\\x7F"},
           Case{std::string("nul\0end", 7), "nul\\x00end"},
           Case{"\xc2\x9b"
                "2J",
                "\\xC2\\x9B2J"},  // the C1 form of the escape
           Case{"broken \xff\xfe", "broken \\xFF\\xFE"},
           Case{"背景色 /tmp/曲 one.mp3", "背景色 /tmp/曲 one.mp3"},
           Case{"C:\\x41", "C:\\\\x41"},  // reads back as itself, not as "A"
       }) {
    EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace kel::platform
