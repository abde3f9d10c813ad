// Checks of the Windows port that need the real system (run under Wine by the smoke tests):
//   port_checks arguments     the argument text taken from sample command lines
//   port_checks music FILE    the music layer over winmm with FILE as the music setting:
//                             prints the wave device count, what the device reports and
//                             whether it closed
//   port_checks cd            the audio-CD poll over winmm; prints whether it goes on
//   port_checks preview X Y W H MS
//                             the program's preview (/p) inside a host window of this process,
//                             destroyed after MS milliseconds; Wine draws a child window only
//                             when its host lives in the same process
//   port_checks font          the dialog font: face, character set, size, Japanese ink
//   port_checks dialog        a dialog-role window: frame, client size, events, pointer shape
//   port_checks present       a window's lent buffer and presents, checked on the screen
//   port_checks pointer X Y W H
//                             the pointer and the window under a point, with another program's
//                             window at X Y W H over ours
//   port_checks choosers FOLDER
//                             the choosers' records, and the choosers answered by a hook
//   port_checks sample X Y MS a dialog-role window at X Y with Japanese text, for MS milliseconds
// The dialog and present checks print "ok WHAT" or "FAIL WHAT: DETAIL" a line.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/program.h"
#include "app/record.h"
#include "music/background_music.h"
#include "platform/win32/command_line.h"
#include "platform/win32/win32_port.h"
#include "platform/win32/winmm_multimedia.h"
#include "settings/settings.h"
#include "tests/wine/argument_cases.h"
#include "tests/wine/dialog_checks.h"
#include "tests/wine/present_checks.h"

namespace {

int CheckArguments() {
  int failures = 0;
  for (const kel::tests::ArgumentCase& c : kel::tests::kArgumentCases) {
    const std::wstring_view got = kel::platform::win32::ArgumentText(c.commandLine);
    if (got != c.argumentText) {
      std::printf("FAIL arguments of [%ls]: got [%ls], want [%ls]\n",
                  std::wstring(c.commandLine).c_str(), std::wstring(got).c_str(),
                  std::wstring(c.argumentText).c_str());
      ++failures;
    }
  }
  std::printf("arguments %s\n", failures == 0 ? "ok" : "failed");
  return failures == 0 ? 0 : 1;
}

int CheckMusic(const char* file) {
  kel::platform::win32::WinmmMultimedia media;
  kel::settings::Settings settings;
  settings.BgmKind = kel::settings::MusicKind::MusicFile;
  settings.BgmFile = file;
  kel::music::BackgroundMusic bgm(media, settings);
  std::printf("wave-devices %d\n", media.WaveOutputDeviceCount());
  const std::string ending = kel::music::BgmFileEnding(settings.BgmFile);
  if (ending == "WAV") {
    if (media.WaveOutputDeviceCount() > 0) {
      std::printf("sound player %s\n", media.PlayLoopingSound(file) ? "takes the file" : "refuses");
      media.StopSound();
    }
    bgm.WavPlay();
    Sleep(500);
    bgm.WavStop();
    std::printf("wav stopped\n");
  } else if (ending == "MP3") {
    bgm.Mp3OpenPlay();
    // The device takes a moment to start; the display's poll would wait a second too.
    bool playing = false;
    for (int tries = 0; tries < 30 && !playing; ++tries) {
      Sleep(100);
      playing = bgm.Mp3IsPlaying();
    }
    std::printf("mp3 %s (mode: %s)\n", playing ? "playing" : "not-playing",
                bgm.MciQuery("status MP3Play mode").c_str());
    bgm.Mp3Close();
    // The close runs on the devices' own thread: the alias is gone once it has returned.
    const bool closed = media.SendCommand("status MP3Play mode", 64).code != 0;
    std::printf("mp3 %s\n", closed ? "closed" : "still open");
  }
  std::fflush(stdout);
  return 0;
}

int CheckCd() {
  kel::platform::win32::WinmmMultimedia media;
  kel::settings::Settings settings;
  settings.BgmKind = kel::settings::MusicKind::AudioCd;
  kel::music::BackgroundMusic bgm(media, settings);
  bgm.CdOpen();
  bgm.CdPoll();
  std::printf("cd poll %s\n", bgm.CdPollContinues ? "goes-on" : "stopped");
  bgm.CdClose();
  return 0;
}

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER) {
    KillTimer(window, 1);
    DestroyWindow(window);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

int CheckPreview(int x, int y, int width, int height, int lifetime) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HostProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
  windowClass.lpszClassName = L"KelvadrinTestHost";
  RegisterClassW(&windowClass);
  HWND host = CreateWindowExW(0, windowClass.lpszClassName, L"Kelvadrin Test Host",
                              WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
  if (host == nullptr) return 1;
  UpdateWindow(host);
  SetTimer(host, 1, static_cast<UINT>(lifetime), nullptr);
  const std::string arguments = "/p " + std::to_string(reinterpret_cast<std::uintptr_t>(host));
  const int status = kel::app::RunProgram(
      [&] { return arguments; },
      {{{"win32", &kel::platform::win32::OpenWin32Platform}}, &kel::app::RecordRun});
  std::printf("preview ended %d, host %s\n", status, IsWindow(host) ? "alive" : "gone");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "arguments") return CheckArguments();
  if (mode == "music" && argc == 3) return CheckMusic(argv[2]);
  if (mode == "cd") return CheckCd();
  if (mode == "font") return kel::tests::CheckDialogFont() == 0 ? 0 : 1;
  if (mode == "dialog") return kel::tests::CheckDialogWindow() == 0 ? 0 : 1;
  if (mode == "present") return kel::tests::CheckPresents() == 0 ? 0 : 1;
  if (mode == "pointer" && argc == 6) {
    return kel::tests::CheckPointer(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                    std::atoi(argv[5])) == 0
               ? 0
               : 1;
  }
  if (mode == "choosers" && argc == 3) return kel::tests::CheckChoosers(argv[2]) == 0 ? 0 : 1;
  if (mode == "sample" && argc == 5) {
    return kel::tests::ShowSample(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  }
  if (mode == "preview" && argc == 7) {
    return CheckPreview(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                        std::atoi(argv[5]), std::atoi(argv[6]));
  }
  std::fprintf(stderr,
               "usage: port_checks arguments | music FILE | cd | preview X Y W H MS | font | "
               "dialog | present | pointer X Y W H | choosers FOLDER | sample X Y MS\n");
  return 2;
}
