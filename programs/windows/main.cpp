// The Windows program's entry: the argument text from the command line, then the program.
#include <windows.h>

#include <cstdio>

#include "app/program.h"
#include "app/record.h"
#include "platform/win32/command_line.h"
#include "platform/win32/start_up_input.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_port.h"
#include "platform/win32/winmm_multimedia.h"

namespace {

// A GUI program has no console of its own; --help and --version print into the one that
// started it, when there is one.
void UseParentConsole() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output != nullptr && output != INVALID_HANDLE_VALUE) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  std::FILE* ignored = nullptr;
  freopen_s(&ignored, "CONOUT$", "w", stdout);
  freopen_s(&ignored, "CONOUT$", "w", stderr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  UseParentConsole();
  const int status = kel::app::RunProgram(
      [] {
        std::string text =
            kel::platform::win32::Narrow(kel::platform::win32::ArgumentText(GetCommandLineW()));
        // The full-screen run: whatever the user presses from now on must end it.
        if (kel::app::IsFullScreenRun(text)) {
          kel::platform::win32::HoldInputFromTheStart();
        }
        return text;
      },
      {{{"win32", &kel::platform::win32::OpenWin32Platform}}, &kel::app::RecordRun});
  // A music device that would not close in time is left to the system: the process ends without
  // waiting for it.
  if (kel::platform::win32::DeviceStillClosing()) {
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  }
  return status;
}
