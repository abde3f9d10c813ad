#include "dialog/vostrel_p.h"

#include <string>

#include "app/vostrel_b.h"
#include "dialog/layout.h"
#include "dialog/link.h"
#include "forms/guarded.h"
#include "forms/numbers.h"
#include "forms/runtime.h"

namespace kel::dialog {

using forms::ResumeNext;

Vostrel_P::Vostrel_P(app::Vostrel_B& module)
    : Form(module.App, "Vostrel_P", kDialogTitle),
      Pic_C(this, "Pic_C"),
      Pic_1(&Pic_C, "Pic_1"),
      Pic_2(&Pic_C, "Pic_2"),
      Pic_3(&Pic_C, "Pic_3"),
      lbl_URL(&Pic_C, "lbl_URL"),
      BGM_Repeat(&Pic_1, "BGM_Repeat"),
      lbl_Fname(&Pic_1, "lbl_Fname"),
      Bk_Color(&Pic_2, "Bk_Color"),
      VS_Kankaku(&Pic_3, "VS_Kankaku"),
      lbl_Kankaku(&Pic_3, "lbl_Kankaku"),
      module_(module),
      settings_(module.Settings) {
  // The form as it is made, before it loads: its controls, and the buttons loaded from their
  // records.
  LayOutControls();
  LoadButtons();
  ConnectEvents();
  linkAddress_ = HelpAddress(App().Os().ProgramFolder());
}

Vostrel_P::~Vostrel_P() = default;

void Vostrel_P::Form_Load() {
  forms::Runtime& app = App();
  ResumeNext([&] { InitButtons(); });
  // The window: Pic_C with the frame and the title bar around it, placed on the screen.
  ResumeNext([&] {
    MoveTwips(LeftTwips(), TopTwips(),
              (Pic_C.Width() + kFrameAllowance.width) * app.TwipsPerPixelX(),
              (Pic_C.Height() + kFrameAllowance.height) * app.TwipsPerPixelY());
  });
  ResumeNext([&] {
    const platform::PixelPoint corner =
        DialogCorner(app.ScreenPixels(),
                     {WidthTwips() / app.TwipsPerPixelX(), HeightTwips() / app.TwipsPerPixelY()});
    MoveTwips(corner.x * app.TwipsPerPixelX(), corner.y * app.TwipsPerPixelY(), WidthTwips(),
              HeightTwips());
  });
  ResumeNext([&] { TilePanel(Pic_1); });
  ResumeNext([&] { TilePanel(Pic_2); });
  ResumeNext([&] { TilePanel(Pic_3); });
  // The settings, each in its control.
  ResumeNext([&] { ShowBgmSelection(settings_.BgmKind); });
  ResumeNext([&] { FillRepeatBox(); });
  ResumeNext([&] { lbl_Fname.SetCaption(settings_.BgmFile); });
  ResumeNext([&] { ShowBackSelection(); });
  // A colour the swatch cannot show leaves it at the window's background colour.
  ResumeNext([&] { Bk_Color.SetBackColor(settings_.BackColor); });
  // An interval outside the bar's range leaves the bar where it was, but shows the number.
  ResumeNext([&] { VS_Kankaku.SetValue(settings_.MarchInterval); });
  ResumeNext([&] { lbl_Kankaku.SetCaption(std::to_string(settings_.MarchInterval)); });
  // The zoom out of the pointer's place, which the closing zoom returns to.
  ResumeNext([&] { SaveZoomOrigin(); });
  ResumeNext([&] { module_.ZoomOpen(hWnd()); });
  ResumeNext([&] { SetScreenPointer(std::nullopt); });
}

void Vostrel_P::SaveZoomOrigin() {
  const platform::PixelPoint pointer =
      App().Os().PointerPosition().value_or(platform::PixelPoint{0, 0});
  // A coordinate that does not fit 16 bits stays 0.
  ResumeNext([&] { module_.ZoomOriginX = forms::Int16Of(pointer.x); });
  ResumeNext([&] { module_.ZoomOriginY = forms::Int16Of(pointer.y); });
}

namespace {

void InitializeButtonsIn(forms::Control& control) {
  for (forms::Control* child : control.Children()) {
    if (auto* button = dynamic_cast<controls::Command*>(child)) button->Initialize();
    InitializeButtonsIn(*child);
  }
}

}  // namespace

void Vostrel_P::InitButtons() {
  InitializeButtonsIn(*this);
}

void Vostrel_P::Form_Unload(std::int16_t& /*cancel*/) {
  // However the dialog closes, it zooms back into the point it came from.
  ResumeNext([&] { module_.ZoomClose(hWnd()); });
}

}  // namespace kel::dialog
