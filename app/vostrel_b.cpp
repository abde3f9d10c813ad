#include "app/vostrel_b.h"

#include <exception>

#include "app/vostrel_r.h"
#include "dialog/vostrel_p.h"
#include "display/vostrel_s.h"
#include "settings/settings_file.h"

namespace kel::app {

Vostrel_B::Vostrel_B(forms::Runtime& runtime) : App(runtime) {}
Vostrel_B::~Vostrel_B() = default;

display::Vostrel_S& Vostrel_B::Display() {
  if (!display_) display_ = std::make_unique<display::Vostrel_S>(App, Settings, CursorCount);
  return *display_;
}

Vostrel_R& Vostrel_B::Preview() {
  if (!preview_) preview_ = std::make_unique<Vostrel_R>(App);
  return *preview_;
}

dialog::Vostrel_P& Vostrel_B::Dialog() {
  if (!dialog_) dialog_ = std::make_unique<dialog::Vostrel_P>(*this);
  return *dialog_;
}

void Main(Vostrel_B& module, std::string_view argumentText) {
  platform::Platform& os = module.App.Os();

  // 1. An open settings dialog stops every new start. Both look-ups are made.
  const bool mainWindow = os.TopLevelWindowExists("Vostrel_Main");
  const bool settingsDialog = os.TopLevelWindowExists("<Kelvadrin>");
  if (mainWindow || settingsDialog) module.App.End();

  // 2-3. The preview reads no settings.
  const RunRequest request = ReadRunRequest(argumentText);
  if (request.mode == RunMode::Preview) {
    ShowPreview(module, request.previewHost);
    return;
  }

  // 4.
  settings::LoadSettings(module.Settings, os);

  // 5. Whatever follows the letter (":" and the host's window) is ignored: the dialog has no
  // owner.
  if (request.mode == RunMode::Dialog) {
    module.Dialog().ShowModal();
    module.App.End();
  }

  // 6.
  if (request.mode == RunMode::EndAtOnce) module.App.End();

  // 7. The display path.
  module.CursorCount = os.ShowCursor(false);
  module.Display().Load();
}

void StartProgram(Vostrel_B& module, std::string_view argumentText) {
  forms::Runtime& runtime = module.App;
  runtime.Dispatch([&] {
    try {
      Main(module, argumentText);
    } catch (const std::exception&) {
      runtime.End();
    }
  });
}

}  // namespace kel::app
