// The end of the run: any key or a click on the display puts back what the run changed and
// ends the program.
#include "classic_rules/guarded.h"
#include "march/march_screen.h"

namespace kel::march {

// The end of the program hides the windows through the port.
void MarchScreen::OnFormKeyDown(std::int16_t, std::int16_t) {
  classic_rules::ResumeNext([&] { EndRun(); });
}

void MarchScreen::OnDisplayClick() {
  classic_rules::ResumeNext([&] { EndRun(); });
}

void MarchScreen::EndRun() {
  platform::Platform& os = App().Os();
  // The pointer, the screen saver's switch and the window are the port's.
  classic_rules::ResumeNext([&] { cursorCount_ = os.ShowCursor(cursorCount_ != 0); });
  StopMusic();
  classic_rules::ResumeNext([&] { os.ReArmScreenSaver(); });
  classic_rules::ResumeNext([&] { Unload(); });
  App().End();
}

}  // namespace kel::march
