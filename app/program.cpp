#include "app/program.h"

#include <cstdio>
#include <exception>

#include "app/our_arguments.h"
#include "app/record.h"
#include "app/vostrel_b.h"
#include "display/vostrel_s.h"
#include "kelvadrin_version.h"
#include "settings/settings_file.h"

namespace kel::app {

namespace {

// Inside a screen-saver host: the march in the host's window, the settings as usual, the pointer
// left alone; the host ends the run by destroying the window or with SIGTERM.
void RunModule(platform::Platform& os, platform::NativeHandle hostWindow) {
  forms::Runtime runtime(os);
  Vostrel_B module(runtime);
  runtime.HostDisplayIn(hostWindow);
  // Start-up has no recovery of its own: a failure in it ends the program.
  runtime.Dispatch([&] {
    try {
      settings::LoadSettings(module.Settings, os);
      module.Display().Load();
    } catch (const std::exception&) {
      runtime.End();
    }
  });
  runtime.Run();
}

}  // namespace

void RunHostArguments(platform::Platform& os, std::string_view argumentText) {
  forms::Runtime runtime(os);
  Vostrel_B module(runtime);
  StartProgram(module, argumentText);
  runtime.Run();
}

int RunProgramOn(std::string_view argumentText, const PlatformMaker& makePlatform) {
  try {
    const OurArguments ours = ParseOurArguments(argumentText);
    switch (ours.kind) {
      case OurArguments::Kind::Help:
        std::fputs(kUsage, stdout);
        return 0;
      case OurArguments::Kind::Version:
        std::puts("kelvadrin " KELVADRIN_VERSION_TEXT);
        return 0;
      case OurArguments::Kind::Bad:
        std::fprintf(stderr, "kelvadrin: %s (see --help)\n", ours.problem.c_str());
        return 2;
      case OurArguments::Kind::Record:
        return RecordRun(ours.record);
      case OurArguments::Kind::Module:
      case OurArguments::Kind::None:
        break;
    }
    const std::unique_ptr<platform::Platform> os = makePlatform();
    if (!os) {
      std::fputs("kelvadrin: no display to run on\n", stderr);
      return 1;
    }
    if (ours.kind == OurArguments::Kind::Module) {
      RunModule(*os, ours.moduleWindow);
    } else {
      RunHostArguments(*os, argumentText);
    }
    return 0;
  } catch (...) {
    // Nothing escapes: the program ends quietly, as it always does.
    return 0;
  }
}

}  // namespace kel::app
