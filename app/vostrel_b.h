// Vostrel_B: the start-up module. It holds the values that live for the whole run and decides,
// once, which window the program opens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/run_mode.h"
#include "forms/runtime.h"
#include "settings/settings.h"

namespace kel::display {
class Vostrel_S;
}

namespace kel::dialog {
class Vostrel_P;
}

namespace kel::app {

class Vostrel_R;

struct Vostrel_B {
  explicit Vostrel_B(forms::Runtime& runtime);
  ~Vostrel_B();

  forms::Runtime& App;
  settings::Settings Settings;
  std::int32_t CursorCount = 0;
  // Where the pointer was when the settings dialog opened: its zooms start and end there.
  std::int16_t ZoomOriginX = 0;
  std::int16_t ZoomOriginY = 0;

  // The title-bar zoom from the saved pointer position to the window, and back.
  void ZoomOpen(platform::NativeHandle window);
  void ZoomClose(platform::NativeHandle window);

  // Forms are made on first use and live until the program ends.
  display::Vostrel_S& Display();
  Vostrel_R& Preview();
  dialog::Vostrel_P& Dialog();

 private:
  std::unique_ptr<display::Vostrel_S> display_;
  std::unique_ptr<Vostrel_R> preview_;
  std::unique_ptr<dialog::Vostrel_P> dialog_;
};

// Refuses to run beside an open settings dialog, then opens the preview, the dialog or the
// display. Ends the program itself, or returns with a window open.
void Main(Vostrel_B& module, std::string_view argumentText);

// Runs Main as the program starts it: a failure inside it ends the program.
void StartProgram(Vostrel_B& module, std::string_view argumentText);

// The preview inside the host's window.
void ShowPreview(Vostrel_B& module, std::uint32_t hostHandle);

}  // namespace kel::app
