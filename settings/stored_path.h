// Finding a file again from the code page 932 bytes its path was stored as.
//
// Nine characters (¢ £ ¥ ¬ — ‖ ‾ − 〜) are stored as the code page's look-alikes and read back
// as those (a wave dash as a fullwidth tilde, a yen sign as a backslash), so a path holding them
// reads back as a path that does not exist. The file meant is the one whose path has exactly
// the stored bytes: the path is walked folder by folder, each entry's own name converted to the
// code page and compared. The file keeps its code page 932 bytes and every path that fits the
// code page comes back as the user chose it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kel::settings {

// The existing regular file whose path converts to the same code page 932 bytes as `path`, as
// UTF-8 text; nothing when there is none or the path has no code page form.
std::optional<std::string> FindByStoredBytes(std::string_view path);

}  // namespace kel::settings
