// The program as every port's main starts it: the argument text (the command line after the
// program's own path and its blank) in, the exit status out.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/our_arguments.h"
#include "app/port_choice.h"
#include "platform/platform.h"

namespace kel::app {

// What a program's entry hands to the start.
struct Ports {
  // The ports that can draw on this system, the preferred first.
  std::vector<Port> natives;
  // --record: the display path on the headless port, frames written as pictures.
  std::function<int(const RecordOptions&)> record;
};

// The exit statuses. A run that ends the way the program ends (its last form gone, End, a
// refused start) is a success; a failure that nothing inside the program handled escapes no
// further than here and gives kExitFailure, the same on every port, with nothing shown.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitFailure = 3;

// The program's one entry. The argument text is made inside it, so a failure there is handled
// by the same rule as every other.
int RunProgram(const std::function<std::string()>& argumentText, const Ports& ports) noexcept;

// The full-screen run: no argument, or the mode letter "S" (after our own run options). Only it
// may go to a port that draws nothing else, and its keys count from the very start.
bool IsFullScreenRun(std::string_view argumentText);

// Runs the host's argument text on a platform that already exists (tests use the headless one).
void RunHostArguments(platform::Platform& os, std::string_view argumentText,
                      const SettingsOptions& options = {});

}  // namespace kel::app
