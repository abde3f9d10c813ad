// The program's start: the values that live for the whole run, and the one decision of which
// window the program opens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/run_mode.h"
#include "app/settings_options.h"
#include "dialog/title_bar_zoom.h"
#include "forms/runtime.h"
#include "settings/settings.h"

namespace kel::march {
class MarchScreen;
}

namespace kel::dialog {
class SettingsDialog;
}

namespace kel::app {

class PreviewWindow;

struct StartUp {
  explicit StartUp(forms::Runtime& runtime);
  ~StartUp();

  forms::Runtime& App;
  settings::Settings Settings;
  // Those given on the command line, over the file's for a run that marches.
  SettingsOptions Options;
  std::int32_t CursorCount = 0;
  // The settings dialog's zooms start and end where the pointer was when it opened.
  dialog::TitleBarZoom Zoom;

  // Forms are made on first use and live until the program ends.
  march::MarchScreen& Display();
  PreviewWindow& Preview();
  dialog::SettingsDialog& Dialog();

 private:
  std::unique_ptr<march::MarchScreen> display_;
  std::unique_ptr<PreviewWindow> preview_;
  std::unique_ptr<dialog::SettingsDialog> dialog_;
};

// Refuses to run beside an open settings dialog, then opens the preview, the dialog or the
// display. Ends the program itself, or returns with a window open.
void Main(StartUp& startUp, std::string_view argumentText);

// Runs Main as the program starts it: a failure inside it ends the program.
void StartProgram(StartUp& startUp, std::string_view argumentText);

// The preview inside the host's window (its handle read by ReadRunRequest).
void ShowPreview(StartUp& startUp, std::uint32_t hostHandle);

}  // namespace kel::app
