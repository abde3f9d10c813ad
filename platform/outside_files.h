// Files the program is pointed at from outside: its settings file, a picture standing in for the
// desktop, a music file. Anything may stand at such a name, and it may be swapped between a look
// and a read: a pipe that never writes, a device that never ends. So a file is opened without
// waiting for anyone, judged by what was opened (only a regular file counts) and read no further
// than a limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace kel::platform {

enum class OutsideFileProblem {
  Unreadable,  // missing, no access, or a failed read
  NoRegularFile,
  TooLarge,
};

// The whole file, or why not.
using OutsideFileBytes = std::variant<std::string, OutsideFileProblem>;

OutsideFileBytes ReadOutsideFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Whether the name opens, for reading, as a regular file.
bool OpensAsRegularFile(const std::filesystem::path& file);

}  // namespace kel::platform
