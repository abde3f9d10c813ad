// The dialog's controls: each at its place, size, parent and text, with its look and its place
// in the tab order.
#include "dialog/layout.h"

#include <functional>
#include <string>

#include "controls/control_classes.h"
#include "dialog/vostrel_p.h"
#include "forms/picture.h"
#include "forms/runtime.h"

namespace kel::dialog {

namespace {

using platform::PixelRect;

constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kSilver = 0xC0C0C0;
constexpr std::int32_t kGrey = 0x808080;

constexpr int kMarkSize = 13;

// Controls on Pic_C stand inside its border.
PixelRect OnPicC(int left, int top, int width, int height) {
  return {left + kPicCBorder, top + kPicCBorder, width, height};
}

void Place(forms::Control& control, const PixelRect& place) {
  control.Move(place.x, place.y, place.width, place.height);
}

// A text without a background of its own, the painted panel showing through.
void SeeThroughText(forms::Label& label, const PixelRect& place, std::string text) {
  Place(label, place);
  label.SetBackStyle(0);
  label.SetCaption(std::move(text));
}

// Sizes itself to its text, from its top-left corner.
void FittedText(forms::Label& label, const PixelRect& place, std::string text) {
  SeeThroughText(label, place, std::move(text));
  label.SetAutoSize(true);
}

// A panel heading: centred text in a rectangle outline.
void Heading(forms::Shape& frame, forms::Label& heading, std::string text) {
  Place(frame, {12, 8, 101, 21});
  SeeThroughText(heading, {12, 12, 101, 13}, std::move(text));
  heading.SetAlignment(forms::Alignment::Center);
}

void Option(forms::Image& mark, forms::Label& label, int left, int top, int labelWidth,
            std::string text) {
  Place(mark, {left, top, kMarkSize, kMarkSize});
  FittedText(label, {left + 16, top, labelWidth, 13}, std::move(text));
}

std::unique_ptr<controls::Command> LoadButton(forms::Control& parent, std::string name,
                                              std::string caption, const platform::FontSpec& font,
                                              const PixelRect& place) {
  forms::PropertyBag record;
  record.WriteProperty("Caption", std::move(caption), std::string());
  record.WriteProperty("Font", font, platform::FontSpec{});
  auto control = controls::LoadUserControl(controls::Command::kClassId, &parent, std::move(name),
                                           record, place);
  return std::unique_ptr<controls::Command>(static_cast<controls::Command*>(control.release()));
}

}  // namespace

platform::PixelPoint DialogCorner(platform::PixelSize screen, platform::PixelSize outer) {
  return {(screen.width - outer.width) / 2, (screen.height - outer.height) / 3};
}

void Vostrel_P::LayOutControls() {
  // The design size: Pic_C and the frame around it.
  constexpr PixelRect kPicC{0, 0, 453, 285};
  SetFrameSize(kFrameAllowance);
  MoveTwips(0, 0, (kPicC.width + kFrameAllowance.width) * App().TwipsPerPixelX(),
            (kPicC.height + kFrameAllowance.height) * App().TwipsPerPixelY());
  Font = {"ＭＳ Ｐゴシック", 9.75, 400, false, false, 128};

  Place(Pic_C, kPicC);
  Pic_C.SetBackColor(kSilver);
  Place(Pic_1, OnPicC(12, 12, 425, 117));
  Place(Pic_2, OnPicC(12, 136, 212, 100));
  Place(Pic_3, OnPicC(232, 136, 205, 49));
  for (forms::PictureBox* panel : {&Pic_1, &Pic_2, &Pic_3}) panel->SetBackColor(kGrey);

  FittedText(lbl.Load(9, &Pic_C), OnPicC(236, 216, 165, 13), "Kelvadrin · MIT licence");
  lbl(9).SetForeColor(kBlack);
  FittedText(lbl_URL, OnPicC(12, 244, 207, 13), "Kelvadrin ヘルプ");
  lbl_URL.SetForeColor(kWhite);
  platform::FontSpec underlined = Font;
  underlined.underline = true;
  lbl_URL.SetFont(underlined);
  lbl_URL.MousePointer = forms::PointerShape::Hand;

  // The music panel; the options stand as 音楽CD, 無し, MP3、WAV from the top.
  Heading(Shape.Load(6, &Pic_1), lbl.Load(1, &Pic_1), "BGM");
  Option(Img_BGM.Load(1, &Pic_1), lbl_BGM.Load(1, &Pic_1), 36, 36, 43, "音楽CD");
  Place(BGM_Repeat, {120, 32, 41, 20});
  FittedText(lbl.Load(2, &Pic_1), {164, 36, 77, 13}, "曲目をリピート");
  Option(Img_BGM.Load(0, &Pic_1), lbl_BGM.Load(0, &Pic_1), 36, 56, 23, "無し");
  Option(Img_BGM.Load(2, &Pic_1), lbl_BGM.Load(2, &Pic_1), 36, 76, 60, "MP3、WAV");
  Place(lbl_Fname, {160, 72, 249, 33});
  lbl_Fname.SetBorderStyle(1);
  lbl_Fname.SetForeColor(forms::system_colour::kWindowText);

  // The background panel.
  Heading(Shape.Load(3, &Pic_2), lbl.Load(3, &Pic_2), "背景");
  Option(Img_Back.Load(0, &Pic_2), lbl_Back.Load(0, &Pic_2), 40, 36, 89, "デスクトップ画面");
  Option(Img_Back.Load(1, &Pic_2), lbl_Back.Load(1, &Pic_2), 40, 56, 52, "色の指定");
  Place(Bk_Color, {160, 56, 37, 33});
  Bk_Color.SetBorderStyle(1);
  Bk_Color.SetBackColor(forms::system_colour::kWindow);

  // The march-interval panel. The top of the bar is its Min: the upper arrow raises the value.
  Heading(Shape.Load(0, &Pic_3), lbl.Load(0, &Pic_3), "行進間隔");
  Place(VS_Kankaku, {120, 8, 21, 29});
  VS_Kankaku.SetMin(150);
  VS_Kankaku.SetMax(50);
  VS_Kankaku.SetSmallChange(1);
  VS_Kankaku.SetValue(50);
  FittedText(lbl_Kankaku, {148, 16, 21, 13}, "999");

  Pic_Mbl = forms::LoadAssetPicture("dialog/brushed-strip.png");
  Img_Opt[0] = forms::LoadAssetPicture("dialog/option-unselected.png");
  Img_Opt[1] = forms::LoadAssetPicture("dialog/option-selected.png");
}

void Vostrel_P::LoadButtons() {
  Cmd_Set = LoadButton(Pic_C, "Cmd_Set", "設定", Font, OnPicC(236, 236, 101, 25));
  Cmd_Can = LoadButton(Pic_C, "Cmd_Can", "ｷｬﾝｾﾙ", Font, OnPicC(340, 236, 97, 25));
  Cmd_BGM = LoadButton(Pic_1, "Cmd_BGM", "...", Font, {120, 72, 33, 21});
  Cmd_Color = LoadButton(Pic_2, "Cmd_Color", "...", Font, {120, 56, 33, 21});

  // The repeat box comes first, so it holds the focus when the dialog opens.
  int tabIndex = 0;
  for (forms::Control* control :
       {static_cast<forms::Control*>(&BGM_Repeat), static_cast<forms::Control*>(Cmd_BGM.get()),
        static_cast<forms::Control*>(Cmd_Color.get()), static_cast<forms::Control*>(&VS_Kankaku),
        static_cast<forms::Control*>(Cmd_Set.get()), static_cast<forms::Control*>(Cmd_Can.get())}) {
    control->TabIndex = tabIndex++;
  }
}

namespace {

// Any mouse button pressed on an option's mark or its label selects the option.
void OnPressSelect(const ControlArray<forms::Image>& marks,
                   const ControlArray<forms::Label>& labels,
                   const std::function<void(int)>& select) {
  for (const auto& element : marks.Elements()) {
    const int index = element.first;
    const auto pressed = [select, index](forms::MouseButton, int, int, int) { select(index); };
    element.second->MouseDown = pressed;
    labels(index).MouseDown = pressed;
  }
}

}  // namespace

void Vostrel_P::ConnectEvents() {
  OnPressSelect(Img_Back, lbl_Back, [this](int index) { Img_Back_MouseDown(index); });
  OnPressSelect(Img_BGM, lbl_BGM, [this](int index) { Img_BGM_MouseDown(index); });
  VS_Kankaku.Change = [this] { VS_Kankaku_Change(); };
  Cmd_Set->Click = [this] { Cmd_Set_Click(); };
  Cmd_Can->Click = [this] { Cmd_Can_Click(); };
  Cmd_Color->Click = [this] { Cmd_Color_Click(); };
  Cmd_BGM->Click = [this] { Cmd_BGM_Click(); };
  lbl_URL.Click = [this] { lbl_URL_Click(); };
}

}  // namespace kel::dialog
