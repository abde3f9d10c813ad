// 設定 writes the six settings and closes; ｷｬﾝｾﾙ closes without writing.
#include "dialog/settings_dialog_saving.h"

#include "classic_rules/guarded.h"
#include "classic_rules/numbers.h"
#include "dialog/settings_dialog.h"
#include "forms/runtime.h"
#include "platform/messages.h"
#include "settings/settings_file.h"

namespace kel::dialog {

std::int16_t RepeatFromText(std::string_view text, std::int16_t loaded) {
  const std::optional<double> number = classic_rules::ReadNumber(text);
  if (!number) return 0;
  const double whole = classic_rules::RoundHalfEven(*number);
  return classic_rules::FitsInt16(whole) ? static_cast<std::int16_t>(whole) : loaded;
}

bool SettingsDialog::Save() {
  using classic_rules::ResumeNext;
  // The colour comes from the swatch and the interval from the bar, not from the settings.
  settings::Settings written = settings_;
  written.BackColor = ColourSwatch.BackColor();
  written.MarchInterval = static_cast<std::int16_t>(IntervalBar.Value());
  settings_.BgmRepeat = RepeatFromText(RepeatTrackBox.Text(), settings_.BgmRepeat);
  written.BgmRepeat = settings_.BgmRepeat;
  // All six keys in one locked write, in their order: a save is never left half done. The port
  // names the folders.
  bool saved = false;
  ResumeNext([&] { saved = settings::WriteSettingsFile(written, App().Os()); });
  return saved;
}

void SettingsDialog::ShowSaveProblem() {
  using classic_rules::ResumeNext;
  // The port names the folder; the labels repaint, and the credit line may be missing.
  ResumeNext([&] {
    platform::WriteMessage("cannot save the settings in " +
                           settings::SettingsFilePath(App().Os()).string());
  });
  ResumeNext([&] { Labels(9).SetVisible(false); });
  ResumeNext([&] { SaveProblem.SetVisible(true); });
}

void SettingsDialog::OnSaveButtonClick() {
  // A save that failed (a read-only folder, a full disk, something other than a file in the
  // file's place) says so and keeps the dialog open, so the user knows the change is not kept
  // and may put the folder right and save again, or cancel. The old file stays as it was.
  if (!Save()) {
    ShowSaveProblem();
    return;
  }
  Unload();
}

void SettingsDialog::OnCancelButtonClick() {
  Unload();
}

}  // namespace kel::dialog
