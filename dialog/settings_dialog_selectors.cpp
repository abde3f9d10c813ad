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

settings::BackgroundKind ShownBackKind(settings::BackgroundKind stored) {
  using settings::BackgroundKind;
  return stored != BackgroundKind::Desktop ? BackgroundKind::Colour : BackgroundKind::Desktop;
}

settings::MusicKind ShownBgmKind(settings::MusicKind stored) {
  using settings::MusicKind;
  switch (stored) {
    case MusicKind::None:
    case MusicKind::AudioCd:
    case MusicKind::MusicFile:
      return stored;
  }
  return MusicKind::None;
}

// Each option group's controls are indexed by the number the settings file keeps the kind as.
void SettingsDialog::ShowBackSelection() {
  const int index = settings::StoredNumber(settings_.BackKind);
  BackgroundOptionMarks(index).SetPicture(OptionMarks[kSelected]);
  BackgroundOptionMarks(index ^ 1).SetPicture(OptionMarks[kUnselected]);
}

// A kind outside the group's indexes leaves every mark unselected.
void SettingsDialog::ShowBgmSelection(settings::MusicKind kind) {
  for (const auto& [each, mark] : MusicOptionMarks.Elements())
    mark->SetPicture(OptionMarks[kUnselected]);
  MusicOptionMarks(settings::StoredNumber(kind)).SetPicture(OptionMarks[kSelected]);
}

void SettingsDialog::OnBackgroundOptionPressed(int index) {
  settings_.BackKind = settings::BackgroundKindOf(static_cast<std::int16_t>(index));
  ShowBackSelection();
}

void SettingsDialog::OnMusicOptionPressed(int index) {
  const settings::MusicKind kind = settings::MusicKindOf(static_cast<std::int16_t>(index));
  ShowBgmSelection(kind);
  settings_.BgmKind = kind;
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
