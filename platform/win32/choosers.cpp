// The system's colour and open-file choosers, modal over their owner.
#include "platform/win32/chooser_calls.h"
#include "platform/win32/colour_ref.h"
#include "platform/win32/win32_platform.h"

namespace kel::platform::win32 {

std::optional<Pixel> Win32Platform::ChooseColour(const ColourChooserRequest& request) {
  ColourChooserCall call(request);
  if (!ChooseColorW(&call.Record())) return std::nullopt;
  return PixelOf(call.Record().rgbResult);
}

std::optional<std::string> Win32Platform::ChooseOpenFile(const OpenFileRequest& request) {
  OpenFileCall call(request);
  if (!GetOpenFileNameW(&call.Record())) return std::nullopt;
  std::string path = call.ChosenPath();
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace kel::platform::win32
