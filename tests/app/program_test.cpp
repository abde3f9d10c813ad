// The program's one exit rule, the same for every port: what ends the way the program ends is
// a success; a failure nothing handled is kExitFailure, and nothing escapes.
#include "app/program.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"

namespace kel::app {
namespace {

using Opener = std::function<std::unique_ptr<platform::Platform>()>;

struct Exit {
  const char* what;
  std::function<std::string()> argumentText;
  Opener native;  // the one port offered; none when empty
  int status;
};

void PrintTo(const Exit& exit, std::ostream* out) {
  *out << exit.what;
}

class ExitStatus : public ::testing::TestWithParam<Exit> {};

TEST_P(ExitStatus, IsDecidedOnceAtTheEntry) {
  Ports ports{{}, [](const RecordOptions&) { return kExitSuccess; }};
  if (const Opener native = GetParam().native) {
    ports.natives.push_back({"test", [native](std::string&) { return native(); }});
  }
  EXPECT_EQ(RunProgram(GetParam().argumentText, ports), GetParam().status);
}

std::unique_ptr<platform::Platform> Headless() {
  auto os = std::make_unique<platform::headless::HeadlessPlatform>();
  // A window named like the settings dialog refuses the start: the program ends at once.
  os->AddForeignWindow("<Kelvadrin>", {0, 0, 10, 10});
  return os;
}

// A port whose display went away under the run (its compositor ended).
std::unique_ptr<platform::Platform> LostUnderTheRun() {
  struct Lost : platform::headless::HeadlessPlatform {
    std::optional<std::string> DisplayLost() override { return "the compositor went away"; }
  };
  auto os = std::make_unique<Lost>();
  os->AddForeignWindow("<Kelvadrin>", {0, 0, 10, 10});
  return os;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExitStatus,
    ::testing::Values(
        Exit{"help", [] { return std::string("--help"); }, nullptr, kExitSuccess},
        Exit{"a refused start", [] { return std::string("/s"); }, &Headless, kExitSuccess},
        Exit{"record", [] { return std::string("--record /nowhere"); }, nullptr, kExitSuccess},
        Exit{"bad arguments", [] { return std::string("--record"); }, nullptr, kExitBadArguments},
        // A mistyped option is refused before any port is looked for, display or not.
        Exit{"an unknown option", [] { return std::string("--hlep"); }, &Headless,
             kExitBadArguments},
        Exit{"an unknown option without a display", [] { return std::string("--hlep"); }, nullptr,
             kExitBadArguments},
        // A mode letter the program does not know ends it silently, display or not.
        Exit{"an unknown mode without a display", [] { return std::string("/x"); }, nullptr,
             kExitSuccess},
        Exit{"a word that is no mode", [] { return std::string("foo"); }, &Headless, kExitSuccess},
        Exit{"the display lost under the run", [] { return std::string("/s"); }, &LostUnderTheRun,
             kExitNoDisplay},
        Exit{"no display", [] { return std::string("/s"); }, [] { return nullptr; },
             kExitNoDisplay},
        Exit{"no port at all", [] { return std::string("/s"); }, nullptr, kExitNoDisplay},
        Exit{"a port the program does not offer",
             [] { return std::string("--backend nothing /s"); }, &Headless, kExitBadArguments},
        Exit{"a port named", [] { return std::string("--backend test /s"); }, &Headless,
             kExitSuccess},
        Exit{"a failure starting the port", [] { return std::string("/s"); },
             []() -> std::unique_ptr<platform::Platform> { throw std::runtime_error("no X"); },
             kExitFailure},
        Exit{"a failure reading the arguments",
             []() -> std::string { throw std::runtime_error("no command line"); }, nullptr,
             kExitFailure},
        Exit{"anything else escaping", []() -> std::string { throw 42; }, nullptr, kExitFailure},
        Exit{"the end of the program escaping",
             []() -> std::string { throw forms::ProgramEnded{}; }, nullptr, kExitSuccess}));

// What the user typed comes back in messages with its control characters escaped: an escape
// sequence never reaches the terminal, a line break never forges a line.
TEST(ProgramMessages, QuoteWhatTheUserTypedWithControlCharactersEscaped) {
  struct Case {
    std::string typed;
    std::string said;
  };
  for (const Case& c : {
           Case{"--backend \x1b[31mx /s", "no port named \\x1B[31mx"},
           Case{"--hlep\x1b[2J", "unknown option \"--hlep\\x1B[2J\""},
           Case{"--record out --steps \x07", "--steps needs a whole number"},
           Case{"--record out --nonsense\nkelvadrin: forged x",
                "unknown option \"--nonsense\\x0Akelvadrin:\""},
       }) {
    Ports ports{{}, [](const RecordOptions&) { return kExitSuccess; }};
    ports.natives.push_back({"test", [](std::string&) { return Headless(); }});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram([&] { return c.typed; }, ports), kExitBadArguments) << c.said;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    for (const char control : said.substr(0, said.size() - 1)) {
      EXPECT_FALSE(static_cast<unsigned char>(control) < 0x20 || control == 0x7F) << said;
    }
  }
}

}  // namespace
}  // namespace kel::app
