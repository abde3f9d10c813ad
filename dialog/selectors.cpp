// The option groups, the repeat box and the interval bar.
#include "dialog/vostrel_p.h"

#include <string>

#include "forms/numbers.h"

namespace kel::dialog {

namespace {

constexpr int kUnselected = 0;
constexpr int kSelected = 1;
// The tracks the repeat box offers: none (empty), then 1 to 30.
constexpr int kLastListedTrack = 30;

}  // namespace

// A value outside the group's indexes fails on the first mark and leaves both blank.
void Vostrel_P::ShowBackSelection() {
  Img_Back(settings_.BackKind).SetPicture(Img_Opt[kSelected]);
  Img_Back(settings_.BackKind ^ 1).SetPicture(Img_Opt[kUnselected]);
}

// A value outside the group's indexes leaves every mark unselected.
void Vostrel_P::ShowBgmSelection(std::int16_t index) {
  for (const auto& [each, mark] : Img_BGM.Elements()) mark->SetPicture(Img_Opt[kUnselected]);
  Img_BGM(index).SetPicture(Img_Opt[kSelected]);
}

void Vostrel_P::Img_Back_MouseDown(int index) {
  settings_.BackKind = static_cast<std::int16_t>(index);
  ShowBackSelection();
}

void Vostrel_P::Img_BGM_MouseDown(int index) {
  ShowBgmSelection(static_cast<std::int16_t>(index));
  settings_.BgmKind = static_cast<std::int16_t>(index);
}

void Vostrel_P::FillRepeatBox() {
  BGM_Repeat.SetText(forms::FormatDigits(settings_.BgmRepeat, "##"));
  for (int track = 0; track <= kLastListedTrack; ++track) {
    BGM_Repeat.AddItem(forms::FormatDigits(track, "##"));
  }
}

void Vostrel_P::VS_Kankaku_Change() {
  lbl_Kankaku.SetCaption(std::to_string(VS_Kankaku.Value()));
}

}  // namespace kel::dialog
