// The system's colour and open-file choosers, modal over their owner.
#include "platform/codepage.h"
#include "platform/win32/chooser_calls.h"
#include "platform/win32/colour_ref.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace kel::platform::win32 {

namespace {

// What the settings file can keep of a path: code page 932 writes it, in at most 254 bytes.
bool Keepable(const std::string& path) {
  const std::optional<std::string> kept = Utf8ToCp932(path);
  return kept && kept->size() < 255;
}

// A path the settings file cannot keep may have a short (8.3) form that it can, which opens the
// same file: that one is answered then.
std::string KeepablePath(const std::string& path) {
  if (Keepable(path)) return path;
  const std::wstring wide = Widen(path);
  const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (size == 0) return path;
  std::wstring shortPath(size, L'\0');
  const DWORD written = GetShortPathNameW(wide.c_str(), shortPath.data(), size);
  if (written == 0 || written >= size) return path;
  shortPath.resize(written);
  std::string narrowed = Narrow(shortPath);
  return Keepable(narrowed) ? narrowed : path;
}

}  // namespace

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
  return KeepablePath(path);
}

}  // namespace kel::platform::win32
