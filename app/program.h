// The program as the ports start it: the argument text (the command line after the program's
// own path and its blank) in, the exit status out.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/platform.h"

namespace kel::app {

using PlatformMaker = std::function<std::unique_ptr<platform::Platform>()>;

// Runs on the native port (defined only in builds that have one).
int RunProgram(std::string_view argumentText);
// Runs on whatever platform `makePlatform` gives; --record always runs headless.
int RunProgramOn(std::string_view argumentText, const PlatformMaker& makePlatform);
// Runs the host's argument text on a platform that already exists (tests use the headless one).
void RunHostArguments(platform::Platform& os, std::string_view argumentText);

}  // namespace kel::app
