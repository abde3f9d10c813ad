// The colour chooser behind the swatch and the file chooser behind the music file.
#include "dialog/settings_dialog_choosers.h"

#include "classic_rules/guarded.h"
#include "dialog/settings_dialog.h"
#include "forms/runtime.h"
#include "platform/codepage.h"

namespace kel::dialog {

namespace {

// The system colours from the scroll bar's (0) to the button face's (15) are the presets.
constexpr int kPresetColours = 16;
constexpr std::size_t kFileBufferBytes = 255;

}  // namespace

std::int32_t ColourValueOf(platform::Pixel pixel) {
  const std::uint32_t red = (pixel >> 16) & 0xFF;
  const std::uint32_t green = (pixel >> 8) & 0xFF;
  const std::uint32_t blue = pixel & 0xFF;
  return static_cast<std::int32_t>(red | (green << 8) | (blue << 16));
}

bool FitsFileBuffer(std::string_view path) {
  const std::optional<std::string> stored = platform::Utf8ToCp932(path);
  return stored && !stored->empty() && stored->size() < kFileBufferBytes &&
         stored->find('\0') == std::string::npos;
}

void SettingsDialog::OnColourButtonClick() {
  platform::Platform& os = App().Os();
  platform::ColourChooserRequest request;
  request.owner = hWnd();
  for (int index = 0; index < kPresetColours; ++index) {
    request.presets.push_back(os.SystemColour(index).value_or(0));
  }
  // Only the swatch takes the colour; the settings keep theirs until saved.
  if (const std::optional<platform::Pixel> chosen = os.ChooseColour(request)) {
    ColourSwatch.SetBackColor(ColourValueOf(*chosen));
  }
}

void SettingsDialog::ChooseMusicFile() {
  platform::OpenFileRequest request;
  request.owner = hWnd();
  request.title = "ﾌｧｲﾙを開く";
  request.filterDescription = "BGMﾌｧｲﾙ (MP3 WAV)";
  request.filterPatterns = "*.MP3;*.WAV";
  std::optional<std::string> chosen;
  classic_rules::ResumeNext(
      [&] { chosen = App().Os().ChooseOpenFile(request); });  // the port's chooser
  if (!chosen || chosen->empty()) return;
  // A path the settings file could not hold is not taken, and the user is told why.
  if (!FitsFileBuffer(*chosen)) {
    classic_rules::ResumeNext([&] { MusicFileName.SetCaption(kNameNotKeptNotice); });  // repaints
    return;
  }
  settings_.BgmFile = *chosen;
  classic_rules::ResumeNext([&] { MusicFileName.SetCaption(settings_.BgmFile); });  // repaints
}

}  // namespace kel::dialog
