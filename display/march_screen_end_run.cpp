// The end of the run: any key or a click on the display puts back what the run changed and
// ends the program.
#include "basic/guarded.h"
#include "display/march_screen.h"

namespace kel::display {

// The end of the program hides the windows through the port.
void MarchScreen::OnFormKeyDown(std::int16_t, std::int16_t) {
  basic::ResumeNext([&] { EndRun(); });
}

void MarchScreen::OnDisplayClick() {
  basic::ResumeNext([&] { EndRun(); });
}

void MarchScreen::EndRun() {
  platform::Platform& os = App().Os();
  // The pointer, the screen saver's switch and the window are the port's.
  basic::ResumeNext([&] { cursorCount_ = os.ShowCursor(cursorCount_ != 0); });
  StopMusic();
  basic::ResumeNext([&] { os.ReArmScreenSaver(); });
  basic::ResumeNext([&] { Unload(); });
  App().End();
}

}  // namespace kel::display
