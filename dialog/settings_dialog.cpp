#include "dialog/settings_dialog.h"

#include <string>

#include "classic_rules/guarded.h"
#include "classic_rules/numbers.h"
#include "dialog/settings_dialog_layout.h"
#include "dialog/settings_dialog_link.h"
#include "dialog/settings_dialog_saving.h"
#include "forms/runtime.h"

namespace kel::dialog {

using classic_rules::ResumeNext;

SettingsDialog::SettingsDialog(forms::Runtime& runtime, settings::Settings& settings,
                               TitleBarZoom& zoom)
    : Form(runtime, "Vostrel_P", kDialogTitle),
      ClientPanel(this, "Pic_C"),
      MusicPanel(&ClientPanel, "Pic_1"),
      BackgroundPanel(&ClientPanel, "Pic_2"),
      IntervalPanel(&ClientPanel, "Pic_3"),
      HelpLink(&ClientPanel, "lbl_URL"),
      SaveProblem(&ClientPanel, "lbl_SaveProblem"),
      RepeatTrackBox(&MusicPanel, "BGM_Repeat"),
      MusicFileName(&MusicPanel, "lbl_Fname"),
      ColourSwatch(&BackgroundPanel, "Bk_Color"),
      IntervalBar(&IntervalPanel, "VS_Kankaku"),
      IntervalValue(&IntervalPanel, "lbl_Kankaku"),
      zoom_(zoom),
      settings_(settings) {
  // The form as it is made, before it loads: its controls, and the buttons loaded from their
  // records.
  LayOutControls();
  LoadButtons();
  ConnectEvents();
  linkAddress_ = HelpAddress(App().Os().ProgramFolder());
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::OnLoad() {
  forms::Runtime& app = App();
  InitButtons();
  // The main monitor, as the screen the classic runtime measures is the primary display; the
  // dialog grows with its density.
  platform::Monitor monitor{{0, 0, app.ScreenPixels().width, app.ScreenPixels().height}, 1};
  ResumeNext([&] { monitor = app.Os().PrimaryMonitor(); });  // asks the port
  // A new density makes the form's picture again and measures its labels in the new font.
  ResumeNext([&] { SetScale(monitor.scale); });
  // The window: ClientPanel with the frame and the title bar around it, placed on the screen;
  // the port moves it.
  ResumeNext([&] {
    MoveTwips(LeftTwips(), TopTwips(),
              (ClientPanel.Width() + kFrameAllowance.width) * app.TwipsPerPixelX(),
              (ClientPanel.Height() + kFrameAllowance.height) * app.TwipsPerPixelY());
  });
  ResumeNext([&] {
    const platform::PixelPoint corner =
        DialogCorner(monitor.area, {WidthTwips() / app.TwipsPerPixelX() * Scale(),
                                    HeightTwips() / app.TwipsPerPixelY() * Scale()});
    MoveTwips(corner.x * app.TwipsPerPixelX(), corner.y * app.TwipsPerPixelY(), WidthTwips(),
              HeightTwips());
  });
  // Without its texture a panel stays plain.
  ResumeNext([&] { TilePanel(MusicPanel); });
  ResumeNext([&] { TilePanel(BackgroundPanel); });
  ResumeNext([&] { TilePanel(IntervalPanel); });
  // The settings, each in its control, as 設定 would save them.
  settings_.BackKind = ShownBackKind(settings_.BackKind);
  settings_.BgmKind = ShownBgmKind(settings_.BgmKind);
  // Each control repaints, in a font the port sets; an option mark may be missing.
  ResumeNext([&] { ShowBgmSelection(settings_.BgmKind); });
  ResumeNext([&] { FillRepeatBox(); });
  ResumeNext([&] { MusicFileName.SetCaption(settings_.BgmFile); });
  ResumeNext([&] { ShowBackSelection(); });
  // A colour the swatch cannot show leaves it at the window's background colour.
  ResumeNext([&] { ColourSwatch.SetBackColor(settings_.BackColor); });
  // An interval outside the bar's range leaves the bar where it was; the number shown is the
  // bar's, which is what 設定 saves.
  ResumeNext([&] { IntervalBar.SetValue(settings_.MarchInterval); });
  ResumeNext([&] { OnIntervalChange(); });
  // The zoom out of the pointer's place, which the closing zoom returns to; the port finds the
  // pointer, draws the zoom and sets the pointer's shape.
  ResumeNext([&] { SaveZoomOrigin(); });
  ResumeNext([&] { zoom_.Open(App().Os(), hWnd()); });
  ResumeNext([&] { SetScreenPointer(std::nullopt); });
}

void SettingsDialog::SaveZoomOrigin() {
  const platform::PixelPoint pointer =
      App().Os().PointerPosition().value_or(platform::PixelPoint{0, 0});
  // A coordinate that does not fit 16 bits stays 0.
  ResumeNext([&] { zoom_.OriginX = classic_rules::Int16Of(pointer.x); });
  ResumeNext([&] { zoom_.OriginY = classic_rules::Int16Of(pointer.y); });
}

namespace {

void InitializeButtonsIn(forms::Control& control) {
  for (forms::Control* child : control.Children()) {
    if (auto* button = dynamic_cast<controls::Command*>(child)) button->Initialize();
    InitializeButtonsIn(*child);
  }
}

}  // namespace

void SettingsDialog::InitButtons() {
  InitializeButtonsIn(*this);
}

void SettingsDialog::OnUnload(std::int16_t& /*cancel*/) {
  // However the dialog closes, it zooms back into the point it came from; the port draws it.
  ResumeNext([&] { zoom_.Close(App().Os(), hWnd()); });
}

}  // namespace kel::dialog
