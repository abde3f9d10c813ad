/*
 * Builds and opens the help link's address. HelpAddress tries three places for help.html relative
 * to the program's folder and keeps the first that exists. FileUrl turns that path into a file URL
 * by percent-encoding every byte outside a small plain set. OnHelpLinkClick shows a busy pointer,
 * asks the platform to open linkAddress_, then sets the pointer with no shape, each step inside
 * its own ResumeNext.
 */
#include "dialog/settings_dialog_link.h"

#include <array>

#include "classic_rules/guarded.h"
#include "dialog/settings_dialog.h"
#include "forms/runtime.h"
#include "settings/settings_file.h"

namespace kel::dialog {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHelpPage = "help.html";

// Spaces, percent signs and each byte of a multibyte UTF-8 character fall outside this set and get
// encoded.
bool PlainUrlByte(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
         byte == '/' || byte == ':';
}

std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return {text.begin(), text.end()};
}

}  // namespace

std::string FileUrl(const fs::path& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string path = Utf8Of(absolutePath);
  // A drive letter path ("C:/...") takes a slash in front of it, as a root path has one already.
  std::string url = path.starts_with('/') ? "file://" : "file:///";
  for (const char each : path) {
    const auto byte = static_cast<unsigned char>(each);
    if (PlainUrlByte(byte)) {
      url += each;
    } else {
      // High nibble first, in upper-case hex: a space, 0x20, becomes "%20".
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0x0F];
    }
  }
  return url;
}

std::string HelpAddress(const fs::path& programFolder) {
  // Beside the program; from libexec/<host>/ or bin/ up to share/doc/kelvadrin/.
  const std::array<fs::path, 3> candidates{
      programFolder / kHelpPage,
      programFolder / ".." / "share" / "doc" / "kelvadrin" / kHelpPage,
      programFolder / ".." / ".." / "share" / "doc" / "kelvadrin" / kHelpPage,
  };
  for (const fs::path& candidate : candidates) {
    const fs::path page = candidate.lexically_normal();
    if (settings::FileExists(Utf8Of(page))) return FileUrl(page);
  }
  // When no candidate exists, the address still names the page beside the program.
  return FileUrl(candidates.front().lexically_normal());
}

void SettingsDialog::OnHelpLinkClick() {
  using classic_rules::ResumeNext;
  // Each goes to the port.
  ResumeNext([&] { SetScreenPointer(forms::PointerShape::Busy); });
  ResumeNext([&] { App().Os().OpenAddress(linkAddress_); });
  ResumeNext([&] { SetScreenPointer(std::nullopt); });
}

}  // namespace kel::dialog
