// The end of the run: any key or a click on the display puts back what the run changed and
// ends the program.
#include "display/vostrel_s.h"
#include "forms/guarded.h"

namespace kel::display {

void Vostrel_S::Form_KeyDown(std::int16_t, std::int16_t) {
  forms::ResumeNext([&] { EndRun(); });
}

void Vostrel_S::Display_Click() {
  forms::ResumeNext([&] { EndRun(); });
}

void Vostrel_S::EndRun() {
  platform::Platform& os = App().Os();
  forms::ResumeNext([&] { cursorCount_ = os.ShowCursor(cursorCount_ != 0); });
  StopMusic();
  forms::ResumeNext([&] { os.ReArmScreenSaver(); });
  forms::ResumeNext([&] { Unload(); });
  App().End();
}

}  // namespace kel::display
