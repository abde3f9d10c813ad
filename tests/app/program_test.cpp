// The program's one exit rule, the same for every port: what ends the way the program ends is
// a success; a failure nothing handled is kExitFailure, and nothing escapes.
#include "app/program.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

}  // namespace
}  // namespace kel::app
