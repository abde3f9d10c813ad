/*
 * Finds an existing regular file from a UTF-8 path by the code page 932 bytes of that path.
 * FindByStoredBytes converts the whole path once, then one Walk descends from its root. In each
 * folder, every entry's own name is converted to the code page and followed only when those bytes
 * begin the rest of the stored path. The Walk's entry count covers the whole search, so each
 * search needs a fresh Walk.
 */
#include "settings/stored_path.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/codepage.h"

namespace kel::settings {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxDepth = 64;
// Folder entries looked at in all; a walk through a huge tree gives up rather than stall.
constexpr int kMaxEntries = 100000;

bool IsSeparator(char c) {
  // Where the preferred separator is '/', a backslash is not a separator here and stays part of a
  // name.
  return c == '/' || c == static_cast<char>(fs::path::preferred_separator);
}

std::string_view DropSeparators(std::string_view bytes) {
  while (!bytes.empty() && IsSeparator(bytes.front())) bytes.remove_prefix(1);
  return bytes;
}

class Walk {
 public:
  std::optional<fs::path> From(const fs::path& folder, std::string_view rest, int depth) {
    rest = DropSeparators(rest);
    std::error_code error;
    if (rest.empty()) {
      if (fs::is_regular_file(folder, error)) return folder;
      return std::nullopt;
    }
    if (depth >= kMaxDepth || !fs::is_directory(folder, error)) return std::nullopt;
    for (fs::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
      // The count is shared by every level of the recursion: once it passes the limit, each
      // enclosing loop also fails its next check, so the whole walk unwinds with nothing.
      if (++looked_ > kMaxEntries) return std::nullopt;
      const std::u8string name = entries->path().filename().u8string();
      const std::optional<std::string> stored = platform::Utf8ToCp932(
          std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
      if (!stored || stored->empty() || !rest.starts_with(*stored)) continue;
      const std::string_view after = rest.substr(stored->size());
      // A name must end where a separator or the path ends. With rest "ab/x", an entry "a" leaves
      // "b/x" and is skipped, so it never matches just the front of "ab".
      if (!after.empty() && !IsSeparator(after.front())) continue;
      // Two names may convert to the same bytes; the first, in the folder's listing order, that
      // leads to a regular file wins.
      if (auto found = From(entries->path(), after, depth + 1)) return found;
    }
    return std::nullopt;
  }

 private:
  int looked_ = 0;
};

}  // namespace

std::optional<std::string> FindByStoredBytes(std::string_view path) {
  try {
    const std::optional<std::string> stored = platform::Utf8ToCp932(path);
    if (!stored || stored->empty()) return std::nullopt;
    // The root ("/", "C:\") is plain ASCII, the same in both encodings.
    const fs::path whole(std::u8string(path.begin(), path.end()));
    const std::u8string root = whole.root_path().u8string();
    const fs::path start = root.empty() ? fs::path(".") : whole.root_path();
    const std::optional<fs::path> found =
        Walk().From(start, std::string_view(*stored).substr(root.size()), 0);
    if (!found) return std::nullopt;
    // A walk from "." gives paths like "./a/b"; making them relative again returns "a/b", the same
    // form as the relative path given.
    const fs::path named = root.empty() ? found->lexically_relative(".") : *found;
    const std::u8string text = named.u8string();
    return std::string(text.begin(), text.end());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace kel::settings
