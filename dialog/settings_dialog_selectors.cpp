// The option groups, the repeat box and the interval bar.
#include "dialog/settings_dialog.h"
#include "dialog/settings_dialog_saving.h"

#include <string>

#include "classic_rules/numbers.h"

namespace kel::dialog {

namespace {

constexpr int kUnselected = 0;
constexpr int kSelected = 1;
// The tracks the repeat box offers: none (empty), then 1 to 30.
constexpr int kLastListedTrack = 30;

}  // namespace

std::int16_t ShownBackKind(std::int16_t stored) {
  return stored != 0 ? 1 : 0;
}

std::int16_t ShownBgmKind(std::int16_t stored) {
  return stored >= 0 && stored <= 2 ? stored : 0;
}

void SettingsDialog::ShowBackSelection() {
  BackgroundOptionMarks(settings_.BackKind).SetPicture(OptionMarks[kSelected]);
  BackgroundOptionMarks(settings_.BackKind ^ 1).SetPicture(OptionMarks[kUnselected]);
}

// A value outside the group's indexes leaves every mark unselected.
void SettingsDialog::ShowBgmSelection(std::int16_t index) {
  for (const auto& [each, mark] : MusicOptionMarks.Elements())
    mark->SetPicture(OptionMarks[kUnselected]);
  MusicOptionMarks(index).SetPicture(OptionMarks[kSelected]);
}

void SettingsDialog::OnBackgroundOptionPressed(int index) {
  settings_.BackKind = static_cast<std::int16_t>(index);
  ShowBackSelection();
}

void SettingsDialog::OnMusicOptionPressed(int index) {
  ShowBgmSelection(static_cast<std::int16_t>(index));
  settings_.BgmKind = static_cast<std::int16_t>(index);
}

void SettingsDialog::FillRepeatBox() {
  RepeatTrackBox.SetText(classic_rules::FormatDigits(settings_.BgmRepeat, "##"));
  for (int track = 0; track <= kLastListedTrack; ++track) {
    RepeatTrackBox.AddItem(classic_rules::FormatDigits(track, "##"));
  }
}

void SettingsDialog::OnIntervalChange() {
  IntervalValue.SetCaption(std::to_string(IntervalBar.Value()));
}

}  // namespace kel::dialog
