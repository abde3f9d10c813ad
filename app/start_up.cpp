#include "app/start_up.h"

#include <exception>

#include "app/preview_window.h"
#include "dialog/settings_dialog.h"
#include "march/march_screen.h"
#include "settings/settings_file.h"

namespace kel::app {

StartUp::StartUp(forms::Runtime& runtime) : App(runtime) {}
StartUp::~StartUp() = default;

march::MarchScreen& StartUp::Display() {
  if (!display_) display_ = std::make_unique<march::MarchScreen>(App, Settings, CursorCount);
  return *display_;
}

PreviewWindow& StartUp::Preview() {
  if (!preview_) preview_ = std::make_unique<PreviewWindow>(App);
  return *preview_;
}

dialog::SettingsDialog& StartUp::Dialog() {
  if (!dialog_) dialog_ = std::make_unique<dialog::SettingsDialog>(App, Settings, Zoom);
  return *dialog_;
}

void Main(StartUp& startUp, std::string_view argumentText) {
  platform::Platform& os = startUp.App.Os();

  // An open settings dialog stops every new start. Both look-ups are made.
  const bool mainWindow = os.TopLevelWindowExists("Vostrel_Main");
  const bool settingsDialog = os.TopLevelWindowExists("<Kelvadrin>");
  if (mainWindow || settingsDialog) startUp.App.End();
  // So does one still starting, whose window is not there yet: it holds the dialog's claim. A
  // dialog takes the claim, so of two dialogs started together only one opens.
  const RunRequest request = ReadRunRequest(argumentText);
  const bool dialogStart = request.mode == RunMode::Dialog;
  if (!os.ClaimSettingsDialog(dialogStart ? platform::DialogClaim::Take
                                          : platform::DialogClaim::Look)) {
    startUp.App.End();
  }

  // The preview reads no settings.
  if (request.mode == RunMode::Preview) {
    ShowPreview(startUp, request.previewHost);
    return;
  }

  // Every other mode reads them once, for the whole run.
  settings::LoadSettings(startUp.Settings, os);

  // The dialog. Whatever follows the letter (":" and the host's window) is ignored: the dialog has
  // no owner.
  if (request.mode == RunMode::Dialog) {
    startUp.Dialog().ShowModal();
    startUp.App.End();
  }

  // Any other mode letter ends the program, silently.
  if (request.mode == RunMode::EndAtOnce) startUp.App.End();

  // The display path: the pointer hidden for the whole run.
  ApplySettingsOptions(startUp.Options, startUp.Settings);
  startUp.CursorCount = os.ShowCursor(false);
  startUp.Display().Load();
}

void StartProgram(StartUp& startUp, std::string_view argumentText) {
  forms::Runtime& runtime = startUp.App;
  runtime.Dispatch([&] {
    try {
      Main(startUp, argumentText);
    } catch (const std::exception&) {
      runtime.End();
    }
  });
}

}  // namespace kel::app
