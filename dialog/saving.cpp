// 設定 writes the six settings and closes; ｷｬﾝｾﾙ closes without writing.
#include "dialog/saving.h"

#include "dialog/vostrel_p.h"
#include "forms/guarded.h"
#include "forms/numbers.h"
#include "forms/runtime.h"
#include "settings/settings_file.h"

namespace kel::dialog {

std::int16_t RepeatFromText(std::string_view text, std::int16_t loaded) {
  const std::optional<double> number = forms::ReadNumber(text);
  if (!number) return 0;
  const double whole = forms::RoundHalfEven(*number);
  return forms::FitsInt16(whole) ? static_cast<std::int16_t>(whole) : loaded;
}

void Vostrel_P::SaveSettings() {
  using forms::ResumeNext;
  // The colour comes from the swatch and the interval from the bar, not from the settings.
  settings::Settings written = settings_;
  ResumeNext([&] { written.BackColor = Bk_Color.BackColor(); });
  ResumeNext([&] { written.MarchInterval = static_cast<std::int16_t>(VS_Kankaku.Value()); });
  ResumeNext([&] { settings_.BgmRepeat = RepeatFromText(BGM_Repeat.Text(), settings_.BgmRepeat); });
  written.BgmRepeat = settings_.BgmRepeat;
  // All six keys in one locked write, in their order: a save is never left half done.
  ResumeNext([&] { settings::WriteSettingsFile(written, App().Os()); });
}

void Vostrel_P::Cmd_Set_Click() {
  SaveSettings();
  Unload();
}

void Vostrel_P::Cmd_Can_Click() {
  Unload();
}

}  // namespace kel::dialog
