// The local path a file: URI names ("file:///home/a%20b/x.png" is /home/a b/x.png).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kel::platform::portal {

// Nothing for another scheme, a remote host, a bad escape or an escaped NUL or slash.
std::optional<std::filesystem::path> PathOfFileUri(std::string_view uri);

}  // namespace kel::platform::portal
