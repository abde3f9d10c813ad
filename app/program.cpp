#include "app/program.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/our_arguments.h"
#include "app/port_choice.h"
#include "app/run_mode.h"
#include "app/start_up.h"
#include "kelvadrin_version.h"
#include "march/march_screen.h"
#include "platform/messages.h"
#include "settings/settings_file.h"

namespace kel::app {

namespace {

// Inside a screen-saver host: the march in the host's window, the settings as usual, the pointer
// left alone; the host ends the run by destroying the window or with SIGTERM.
void RunModule(platform::Platform& os, platform::NativeHandle hostWindow,
               const SettingsOptions& options) {
  forms::Runtime runtime(os);
  StartUp startUp(runtime);
  // Window 0 stands for the whole screen (-root): the display covers it.
  runtime.HostDisplayIn(hostWindow, hostWindow == 0);
  // Start-up has no recovery of its own: a failure in it ends the program.
  runtime.Dispatch([&] {
    try {
      settings::LoadSettings(startUp.Settings, os);
      ApplySettingsOptions(options, startUp.Settings);
      startUp.Display().Load();
    } catch (const std::exception&) {
      runtime.End();
    }
  });
  runtime.Run();
}

}  // namespace

void RunHostArguments(platform::Platform& os, std::string_view argumentText,
                      const SettingsOptions& options) {
  forms::Runtime runtime(os);
  StartUp startUp(runtime);
  startUp.Options = options;
  StartProgram(startUp, argumentText);
  runtime.Run();
}

namespace {

bool FullScreenRun(const OurArguments& ours) {
  return ours.kind == OurArguments::Kind::None && ModeOf(ours.hostText) == RunMode::Display;
}

int RunArguments(std::string_view argumentText, const Ports& ports) {
  const OurArguments ours = ParseOurArguments(argumentText);
  if (!ours.backend.empty() && !OffersPort(ports.natives, ours.backend)) {
    platform::WriteMessage("no port named " + ours.backend + " (see --help)");
    return kExitBadArguments;
  }
  switch (ours.kind) {
    case OurArguments::Kind::Help:
      std::fputs(kUsage, stdout);
      if (ours.verbose) {
        std::printf(
            "The full-screen run here: %s\n",
            platform::PrintableText(ChoosePort(ports.natives, true, ours.backend).why).c_str());
      }
      return kExitSuccess;
    case OurArguments::Kind::Version:
      std::puts("kelvadrin " KELVADRIN_VERSION_TEXT);
      return kExitSuccess;
    case OurArguments::Kind::Bad:
      platform::WriteMessage(ours.problem + " (see --help)");
      return kExitBadArguments;
    case OurArguments::Kind::Record:
      return ports.record ? ports.record(ours.record) : kExitBadArguments;
    case OurArguments::Kind::Module:
    case OurArguments::Kind::None:
      break;
  }
  // A mode letter the program does not know ends it silently, whether or not there is a display
  // to run on.
  if (ours.kind == OurArguments::Kind::None && ModeOf(ours.hostText) == RunMode::EndAtOnce) {
    return kExitSuccess;
  }
  const PortChoice choice = ChoosePort(ports.natives, FullScreenRun(ours), ours.backend);
  if (ours.verbose) platform::WriteMessage(choice.why);
  if (!choice.platform) {
    platform::WriteMessage("no display to run on (" + choice.why + ")");
    return kExitNoDisplay;
  }
  if (ours.kind == OurArguments::Kind::Module) {
    RunModule(*choice.platform, ours.moduleWindow, ours.settings);
  } else {
    RunHostArguments(*choice.platform, ours.hostText, ours.settings);
  }
  // The display went away under the run: not the way a run ends.
  if (const std::optional<std::string> lost = choice.platform->DisplayLost()) {
    platform::WriteMessage(*lost);
    return kExitNoDisplay;
  }
  return kExitSuccess;
}

}  // namespace

bool IsFullScreenRun(std::string_view argumentText) {
  return FullScreenRun(ParseOurArguments(argumentText));
}

int RunProgram(const std::function<std::string()>& argumentText, const Ports& ports) noexcept {
  try {
    return RunArguments(argumentText(), ports);
  } catch (const forms::ProgramEnded&) {
    return kExitSuccess;
  } catch (...) {
    return kExitFailure;
  }
}

}  // namespace kel::app
