// Built for Linux and for Windows from the same source; the smoke tests compare what the two
// builds write, byte for byte:
//   probe codepage-dump OUT       every BMP character to code page 932 and every one- and
//                                 two-byte sequence back, one line each
//   probe settings-write FILE     the settings file of a fixed record, Japanese text included
//   probe settings-read FILE OUT  the record loaded from FILE, one field a line
//   probe settings-saves FILE N   saves the fixed record N times, as a second program saving
//                                 at the same time would
//   probe dialog-clicks FOLDER X,Y[,BUTTON]...
//                                 the settings dialog (/c) on the headless port, its settings
//                                 file in FOLDER, clicked at each point of its client area in
//                                 turn, as a user would; BUTTON as xdotool numbers them (1 left,
//                                 the default; 2 middle; 3 right)
//   probe desktop-pictures FOLDER OUT
//                                 each file of FOLDER read as a --desktop picture: written to
//                                 OUT as NAME.png, or NAME.refused when it was refused
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/desktop_picture.h"
#include "app/start_up.h"
#include "forms/png_file.h"
#include "forms/runtime.h"
#include "platform/codepage.h"
#include "platform/headless/headless_platform.h"
#include "platform/utf8.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace {

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 15];
  }
  return hex.empty() ? "(empty)" : hex;
}

bool IsLeadByte(unsigned value) {
  return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}

int DumpCodePage(const char* path) {
  std::ofstream out(path, std::ios::binary);
  auto encode = [&](std::string_view label, std::string_view utf8) {
    const std::optional<std::string> bytes = kel::platform::Utf8ToCp932(utf8);
    out << label << ' ' << (bytes ? Hex(*bytes) : "-") << '\n';
  };
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    char label[16];
    std::snprintf(label, sizeof label, "U+%04X", static_cast<unsigned>(code));
    encode(label, kel::platform::EncodeUtf8(code));
  }
  // Text that is not UTF-8, or lies outside the code page.
  encode("cut-off", "\xE6\x97");
  encode("surrogate", "\xED\xA0\x80");
  encode("overlong", "\xC0\xAF");
  encode("emoji", "\xF0\x9F\x98\x80");
  encode("mixed", "BGM\xEF\xBE\x98\xEF\xBE\x8B\xEF\xBE\x9F\xEF\xBD\xB0\xEF\xBE\x84");
  for (unsigned first = 0; first <= 0xFF; ++first) {
    const std::string single(1, static_cast<char>(first));
    out << Hex(single) << ' ' << Hex(kel::platform::Cp932ToUtf8(single)) << '\n';
    if (!IsLeadByte(first)) continue;
    for (unsigned second = 0x00; second <= 0xFF; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      out << Hex(pair) << ' ' << Hex(kel::platform::Cp932ToUtf8(pair)) << '\n';
    }
  }
  return out ? 0 : 1;
}

kel::settings::Settings Sample() {
  kel::settings::Settings settings;
  settings.BackKind = kel::settings::BackgroundKind::Colour;
  settings.BackColor = 16711680;
  settings.MarchInterval = -3;
  settings.BgmKind = kel::settings::MusicKind::MusicFile;
  settings.BgmRepeat = 0;
  // Relative, so the same text names a file on both systems.
  settings.BgmFile = "音楽 ﾃｽﾄ.mp3";
  return settings;
}

int WriteSettings(const char* path) {
  return kel::settings::WriteSettingsFile(Sample(), kel::settings::PathFromUtf8(path)) ? 0 : 1;
}

int ReadSettings(const char* path, const char* outPath) {
  kel::settings::Settings settings;
  kel::settings::LoadSettings(settings, kel::settings::PathFromUtf8(path));
  std::ofstream out(outPath, std::ios::binary);
  out << "BackKind " << kel::settings::StoredNumber(settings.BackKind) << '\n'
      << "BackColor " << settings.BackColor << '\n'
      << "MarchInterval " << settings.MarchInterval << '\n'
      << "BgmKind " << kel::settings::StoredNumber(settings.BgmKind) << '\n'
      << "BgmRepeat " << settings.BgmRepeat << '\n'
      << "BgmFile " << settings.BgmFile << '\n';
  return out ? 0 : 1;
}

int SaveOften(const char* path, int count) {
  bool stored = true;
  for (int save = 0; save < count; ++save) {
    stored &= kel::settings::WriteSettingsFile(Sample(), kel::settings::PathFromUtf8(path));
  }
  return stored ? 0 : 1;
}

// The clicks go where the Wine test clicks the real dialog, on a screen of the same size.
int ClickDialog(const char* folder, std::span<char* const> points) {
  using kel::platform::MouseButton;
  using kel::platform::PixelPoint;
  kel::platform::headless::HeadlessPlatform os({1024, 768});
  const std::filesystem::path programFolder = kel::settings::PathFromUtf8(folder);
  os.SetFolders(programFolder, programFolder / "user");
  kel::forms::Runtime runtime(os);
  kel::app::StartUp startUp(runtime);
  for (const char* text : points) {
    PixelPoint point;
    int number = 1;
    if (std::sscanf(text, "%d,%d,%d", &point.x, &point.y, &number) < 2) return 2;
    const MouseButton button = number == 3   ? MouseButton::Right
                               : number == 2 ? MouseButton::Middle
                                             : MouseButton::Left;
    os.Script([&os, &runtime, point, button] {
      kel::platform::headless::HeadlessWindow* dialog = os.WindowTitled("<Kelvadrin>");
      if (dialog == nullptr) return;
      const kel::platform::PixelRect& placed = dialog->Placement();
      // The pointer arrives first, and the buttons' pointer poll sees it, as with a hand.
      os.MovePointer({placed.x + point.x, placed.y + point.y});
      os.Advance(runtime, 300);
      dialog->MouseDown(button, 0, point.x, point.y);
      dialog->MouseUp(button, 0, point.x, point.y);
      os.Advance(runtime, 300);
    });
  }
  kel::app::StartProgram(startUp, "/c");
  runtime.Run();
  return 0;
}

int ReadDesktopPictures(const char* folder, const char* out) {
  const std::filesystem::path into = kel::settings::PathFromUtf8(out);
  std::filesystem::create_directories(into);
  for (const auto& entry :
       std::filesystem::directory_iterator(kel::settings::PathFromUtf8(folder))) {
    const std::filesystem::path name = entry.path().filename();
    const kel::app::DesktopPicture picture = kel::app::ReadDesktopPicture(entry.path());
    if (const auto* pixels = std::get_if<kel::platform::PixelBuffer>(&picture)) {
      if (!kel::forms::WritePng(into / (name.string() + ".png"), *pixels)) return 1;
    } else {
      std::ofstream(into / (name.string() + ".refused")) << std::get<std::string>(picture) << '\n';
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "codepage-dump" && argc == 3) return DumpCodePage(argv[2]);
  if (mode == "settings-write" && argc == 3) return WriteSettings(argv[2]);
  if (mode == "settings-read" && argc == 4) return ReadSettings(argv[2], argv[3]);
  if (mode == "settings-saves" && argc == 4) return SaveOften(argv[2], std::atoi(argv[3]));
  if (mode == "dialog-clicks" && argc >= 3) {
    return ClickDialog(argv[2],
                       std::span<char* const>(argv + 3, static_cast<std::size_t>(argc - 3)));
  }
  if (mode == "desktop-pictures" && argc == 4) return ReadDesktopPictures(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: probe codepage-dump OUT | settings-write FILE | "
               "settings-read FILE OUT | settings-saves FILE N | dialog-clicks FOLDER "
               "X,Y[,BUTTON]... | desktop-pictures FOLDER OUT\n");
  return 2;
}
