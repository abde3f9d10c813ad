// The dialog's controls: each at its place, size, parent and text, with its look and its place
// in the tab order.
#include "dialog/settings_dialog_layout.h"

#include <functional>
#include <string>

#include "controls/control_classes.h"
#include "dialog/settings_dialog.h"
#include "dialog/settings_dialog_saving.h"
#include "forms/picture.h"
#include "forms/runtime.h"

namespace kel::dialog {

namespace {

using platform::PixelRect;

// Colour values here keep red in the low byte, the same layout ColourValueOf returns, so red is
// written as 0x0000FF.
constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kSilver = 0xC0C0C0;
constexpr std::int32_t kGrey = 0x808080;
constexpr std::int32_t kRed = 0x0000FF;

// Option marks are 13 pixels square; Option starts each label 16 pixels right of its mark's left
// edge, which leaves a 3-pixel gap.
constexpr int kMarkSize = 13;

// Controls on ClientPanel stand inside its border.
PixelRect OnClientPanel(int left, int top, int width, int height) {
  // Only the corner moves: OnClientPanel(12, 12, 425, 117) gives {14, 14, 425, 117}.
  return {left + kClientPanelBorder, top + kClientPanelBorder, width, height};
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
  // The frame and its heading stand at the same place in every panel's own coordinates. The
  // 13-pixel text starts 4 pixels below the 21-pixel frame's top and ends 4 pixels above its
  // bottom (12 + 13 = 25, 8 + 21 = 29), so it sits centred.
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
  // The downcast assumes LoadUserControl built the class named by Command::kClassId; release()
  // hands ownership to the typed pointer without freeing anything.
  return std::unique_ptr<controls::Command>(static_cast<controls::Command*>(control.release()));
}

}  // namespace

platform::PixelPoint DialogCorner(const platform::PixelRect& monitor, platform::PixelSize outer) {
  // With a monitor of {0, 0, 1920, 1080} and the outer size 459 by 310, x = 1461 / 2 = 730 and y =
  // 770 / 3 = 256. A window larger than the monitor gets a corner above or left of the monitor's
  // origin.
  return {monitor.x + (monitor.width - outer.width) / 2,
          monitor.y + (monitor.height - outer.height) / 3};
}

void SettingsDialog::LayOutControls() {
  // The design size: ClientPanel and the frame around it.
  constexpr PixelRect kPicC{0, 0, 453, 285};
  SetFrameSize(kFrameAllowance);
  // The outer size is ClientPanel plus the frame allowance, 459 by 310 pixels, converted to twips
  // through the runtime's per-pixel factors.
  MoveTwips(0, 0, (kPicC.width + kFrameAllowance.width) * App().TwipsPerPixelX(),
            (kPicC.height + kFrameAllowance.height) * App().TwipsPerPixelY());
  // LoadButtons copies Font into every button, and HelpLink's underlined font is copied from it
  // below, so both take whatever Font holds when they run.
  Font = {"ＭＳ Ｐゴシック", 9.75, 400, false, false, 128};

  Place(ClientPanel, kPicC);
  ClientPanel.SetBackColor(kSilver);
  // ClientPanel's inner area is 449 pixels wide. MusicPanel runs from 12 to 437, leaving 12 pixels
  // on each side. Below it, BackgroundPanel ends at 224 and IntervalPanel starts at 232.
  Place(MusicPanel, OnClientPanel(12, 12, 425, 117));
  Place(BackgroundPanel, OnClientPanel(12, 136, 212, 100));
  Place(IntervalPanel, OnClientPanel(232, 136, 205, 49));
  for (forms::PictureBox* panel : {&MusicPanel, &BackgroundPanel, &IntervalPanel})
    panel->SetBackColor(kGrey);

  // Index 9 is the credit line; ShowSaveProblem hides it and shows SaveProblem in its place.
  FittedText(Labels.Load(9, &ClientPanel), OnClientPanel(236, 216, 165, 13),
             "Kelvadrin · MIT licence");
  Labels(9).SetForeColor(kBlack);
  // Over the credit line and down to the buttons, in two lines.
  SeeThroughText(SaveProblem, OnClientPanel(232, 192, 205, 40), kSaveProblemText);
  SaveProblem.SetForeColor(kRed);
  SaveProblem.SetVisible(false);
  FittedText(HelpLink, OnClientPanel(12, 244, 207, 13), "Kelvadrin ヘルプ");
  HelpLink.SetForeColor(kWhite);
  platform::FontSpec underlined = Font;
  underlined.underline = true;
  HelpLink.SetFont(underlined);
  HelpLink.MousePointer = forms::PointerShape::Hand;

  // The music panel; the options stand as 音楽CD, 無し, MP3、WAV from the top.
  Heading(HeadingFrames.Load(6, &MusicPanel), Labels.Load(1, &MusicPanel), "BGM");
  // Music marks are indexed by each kind's stored number, as ShowBgmSelection looks them up, so
  // from the top the indexes read 1, 0, 2 rather than in order.
  Option(MusicOptionMarks.Load(1, &MusicPanel), MusicOptionLabels.Load(1, &MusicPanel), 36, 36, 43,
         "音楽CD");
  Place(RepeatTrackBox, {120, 32, 41, 20});
  FittedText(Labels.Load(2, &MusicPanel), {164, 36, 77, 13}, "曲目をリピート");
  Option(MusicOptionMarks.Load(0, &MusicPanel), MusicOptionLabels.Load(0, &MusicPanel), 36, 56, 23,
         "無し");
  Option(MusicOptionMarks.Load(2, &MusicPanel), MusicOptionLabels.Load(2, &MusicPanel), 36, 76, 60,
         "MP3、WAV");
  // Two lines high for long paths; ChooseMusicFile writes either the chosen path or
  // kNameNotKeptNotice here.
  Place(MusicFileName, {160, 72, 249, 33});
  MusicFileName.SetBorderStyle(1);
  MusicFileName.SetForeColor(forms::system_colour::kWindowText);

  // The background panel.
  Heading(HeadingFrames.Load(3, &BackgroundPanel), Labels.Load(3, &BackgroundPanel), "背景");
  // ShowBackSelection pairs an index with index ^ 1, so this group needs exactly the indexes 0 and
  // 1.
  Option(BackgroundOptionMarks.Load(0, &BackgroundPanel),
         BackgroundOptionLabels.Load(0, &BackgroundPanel), 40, 36, 89, "デスクトップ画面");
  Option(BackgroundOptionMarks.Load(1, &BackgroundPanel),
         BackgroundOptionLabels.Load(1, &BackgroundPanel), 40, 56, 52, "色の指定");
  // A chosen colour goes only into this label's BackColor, and Save reads it back from there, so
  // the starting colour set here is what gets saved if the user picks none.
  Place(ColourSwatch, {160, 56, 37, 33});
  ColourSwatch.SetBorderStyle(1);
  ColourSwatch.SetBackColor(forms::system_colour::kWindow);

  // The march-interval panel. The top of the bar is its Min: the upper arrow raises the value.
  Heading(HeadingFrames.Load(0, &IntervalPanel), Labels.Load(0, &IntervalPanel), "行進間隔");
  Place(IntervalBar, {120, 8, 21, 29});
  // Save writes IntervalBar.Value() as the march interval, so these limits bound what can be
  // stored.
  IntervalBar.SetMin(150);
  IntervalBar.SetMax(50);
  IntervalBar.SetSmallChange(1);
  IntervalBar.SetValue(50);
  // OnIntervalChange replaces this text with the bar's value on every change.
  FittedText(IntervalValue, {148, 16, 21, 13}, "999");

  // TilePanel throws "Invalid picture" when PanelTexture is empty. OptionMarks is indexed 0 for
  // unselected and 1 for selected, as the selectors use it.
  PanelTexture = forms::LoadAssetPicture("dialog/brushed-strip.png");
  OptionMarks[0] = forms::LoadAssetPicture("dialog/option-unselected.png");
  OptionMarks[1] = forms::LoadAssetPicture("dialog/option-selected.png");
}

void SettingsDialog::LoadButtons() {
  // Cancel ends at inner x 437, lining up with the right edge of MusicPanel and IntervalPanel.
  SaveButton = LoadButton(ClientPanel, "Cmd_Set", "設定", Font, OnClientPanel(236, 236, 101, 25));
  CancelButton = LoadButton(ClientPanel, "Cmd_Can", "ｷｬﾝｾﾙ", Font, OnClientPanel(340, 236, 97, 25));
  MusicFileButton = LoadButton(MusicPanel, "Cmd_BGM", "...", Font, {120, 72, 33, 21});
  ColourButton = LoadButton(BackgroundPanel, "Cmd_Color", "...", Font, {120, 56, 33, 21});

  // The repeat box comes first, so it holds the focus when the dialog opens.
  int tabIndex = 0;
  // The listed controls get tab indexes 0 to 5 in this order; any other control keeps its own
  // TabIndex.
  for (forms::Control* control :
       {static_cast<forms::Control*>(&RepeatTrackBox),
        static_cast<forms::Control*>(MusicFileButton.get()),
        static_cast<forms::Control*>(ColourButton.get()),
        static_cast<forms::Control*>(&IntervalBar), static_cast<forms::Control*>(SaveButton.get()),
        static_cast<forms::Control*>(CancelButton.get())}) {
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
    // The handler captures copies of select and index, so it stays valid after OnPressSelect
    // returns. Each mark's index must also have a loaded label.
    const auto pressed = [select, index](forms::MouseButton, int, int, int) { select(index); };
    element.second->MouseDown = pressed;
    labels(index).MouseDown = pressed;
  }
}

}  // namespace

// This dereferences all four buttons and walks the loaded option arrays, so it has to run after
// LoadButtons and LayOutControls.
void SettingsDialog::ConnectEvents() {
  OnPressSelect(BackgroundOptionMarks, BackgroundOptionLabels,
                [this](int index) { OnBackgroundOptionPressed(index); });
  OnPressSelect(MusicOptionMarks, MusicOptionLabels,
                [this](int index) { OnMusicOptionPressed(index); });
  IntervalBar.Change = [this] { OnIntervalChange(); };
  SaveButton->Click = [this] { OnSaveButtonClick(); };
  CancelButton->Click = [this] { OnCancelButtonClick(); };
  ColourButton->Click = [this] { OnColourButtonClick(); };
  MusicFileButton->Click = [this] { OnMusicFileButtonClick(); };
  HelpLink.Click = [this] { OnHelpLinkClick(); };
}

}  // namespace kel::dialog
