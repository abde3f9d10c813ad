/*
 * Turns a file: URI into a local path. The scheme is matched without regard to case, a "localhost"
 * host is dropped, and the rest is percent-decoded up to any query or fragment.
 */
#include "platform/portal/file_uri.h"

#include <cctype>
#include <string>

namespace kel::platform::portal {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::filesystem::path> PathOfFileUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(uri[i])) != kScheme[i]) return std::nullopt;
  }
  std::string_view rest = uri.substr(kScheme.size());
  // Only this machine's files: no host, or "localhost".
  if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  if (!rest.starts_with('/')) return std::nullopt;
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '?' || rest[i] == '#') break;
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // The escape needs two bytes after the '%': "/a%4" at the end fails here.
    if (i + 2 >= rest.size()) return std::nullopt;
    const int high = HexValue(rest[i + 1]);
    const int low = HexValue(rest[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%20" gives 2 * 16 + 0 = 32, a space.
    const char decoded = static_cast<char>(high * 16 + low);
    // A decoded slash would split a name the URI keeps whole, and a NUL would cut the path short.
    if (decoded == '\0' || decoded == '/') return std::nullopt;
    path += decoded;
    i += 2;
  }
  return std::filesystem::path(path);
}

}  // namespace kel::platform::portal
