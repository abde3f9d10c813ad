// A start under Wayland asks the X side for the settings dialog only while an X server runs.
#include "platform/wayland/x_servers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

namespace kel::platform::wayland {
namespace {

TEST(XServers, OnlyARunningXServerCounts) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kelvadrin-proc-" + std::to_string(getpid()));
  struct Case {
    std::map<std::string, std::string> processes;  // folder name, comm
    bool runs;
  };
  const Case cases[] = {
      {{{"1", "systemd"}, {"200", "sway"}, {"201", "swaybg"}}, false},
      {{{"1", "systemd"}, {"300", "Xwayland"}}, true},
      {{{"400", "Xorg"}}, true},
      // Not a process: a name of /proc's own, whatever it holds.
      {{{"self", "Xwayland"}, {"500", "Xwaylandish"}}, false},
  };
  for (const Case& test : cases) {
    std::filesystem::remove_all(root);
    for (const auto& [folder, comm] : test.processes) {
      std::filesystem::create_directories(root / folder);
      std::ofstream(root / folder / "comm") << comm << "\n";
    }
    EXPECT_EQ(AnXServerRuns(root), test.runs) << testing::PrintToString(test.processes);
  }
  std::filesystem::remove_all(root);
  // A process table that cannot be read: the X side is asked after all.
  EXPECT_TRUE(AnXServerRuns(root));
}

}  // namespace
}  // namespace kel::platform::wayland
