// The port a run draws on: the program's first that serves the run and opens, or the one
// --backend names; a port that draws only the full-screen run is passed over for the others.
#include "app/port_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_platform.h"

namespace kel::app {
namespace {

// A port that opens or, with a reason, does not; it counts how often it was asked.
Port FakePort(std::string name, bool opens, bool fullScreenOnly, std::vector<std::string>& asked) {
  // The opener captures name and opens by value and asked by reference, so asked must outlive the
  // returned Port.
  return {name,
          [=, &asked](std::string& why) -> std::unique_ptr<platform::Platform> {
            // Recording every call lets a row check which ports were tried and in what order.
            asked.push_back(name);
            // A reason is written whether the port opens or not; the chooser puts it after the
            // port's name in its why text.
            why = opens ? name + " is here" : "no " + name + " here";
            if (opens) return std::make_unique<platform::headless::HeadlessPlatform>();
            return nullptr;
          },
          fullScreenOnly};
}

// One row: whether wayland opens, whether the run is full-screen, the --backend name (empty for
// none), the expected chosen port, the order of ports asked and the whole why text.
struct Choice {
  const char* what;
  bool waylandOpens;
  bool fullScreenRun;
  const char* forced;
  const char* chosen;  // empty: none
  std::vector<std::string> asked;
  const char* why;
};

void PrintTo(const Choice& choice, std::ostream* out) {
  *out << choice.what;
}

// Each Choice row is one instance of the test below.
class PortChoiceTest : public ::testing::TestWithParam<Choice> {};

TEST_P(PortChoiceTest, TakesTheFirstThatServesTheRunAndOpens) {
  const Choice& c = GetParam();
  std::vector<std::string> asked;
  // Wayland comes first and draws only the full-screen run; x11 comes second and serves every run.
  // That order is what lets the rows show both passing over a port and falling back to the next.
  const std::vector<Port> ports{FakePort("wayland", c.waylandOpens, true, asked),
                                FakePort("x11", true, false, asked)};
  const PortChoice choice = ChoosePort(ports, c.fullScreenRun, c.forced);
  // The name is compared only when a platform was opened, so a choice that opened nothing reads as
  // an empty string.
  EXPECT_EQ(choice.platform ? choice.name : "", c.chosen);
  EXPECT_EQ(asked, c.asked);
  EXPECT_EQ(choice.why, c.why);
}

// Reasons are joined with "; ", each after its port's name. The second row shows the trace:
// wayland is asked and fails, then x11 is asked and opens. A full-screen-only port is passed over
// for the dialog without its opener being asked, even when named. A named port that fails is not
// followed by any other, and its text gains "(asked for with --backend)" only when it opens.
INSTANTIATE_TEST_SUITE_P(
    Runs, PortChoiceTest,
    ::testing::Values(Choice{"full screen, the first opens",
                             true,
                             true,
                             "",
                             "wayland",
                             {"wayland"},
                             "wayland: wayland is here"},
                      Choice{"full screen, the first cannot",
                             false,
                             true,
                             "",
                             "x11",
                             {"wayland", "x11"},
                             "wayland: no wayland here; x11: x11 is here"},
                      Choice{"the dialog passes over a full-screen port",
                             true,
                             false,
                             "",
                             "x11",
                             {"x11"},
                             "wayland: draws only the full-screen run; x11: x11 is here"},
                      Choice{"a port named is the only one tried",
                             true,
                             true,
                             "x11",
                             "x11",
                             {"x11"},
                             "x11: x11 is here (asked for with --backend)"},
                      Choice{"a port named that cannot open has no stand-in",
                             false,
                             true,
                             "wayland",
                             "",
                             {"wayland"},
                             "wayland: no wayland here"},
                      Choice{"a full-screen port named for the dialog",
                             true,
                             false,
                             "wayland",
                             "",
                             {},
                             "wayland: draws only the full-screen run"}));

}  // namespace
}  // namespace kel::app
