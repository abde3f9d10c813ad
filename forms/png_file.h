// Writes pictures as PNG files, for recorded runs and the tools.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace kel::forms {

// The picture as the bytes of a PNG file; nothing for an empty picture or without the memory.
std::optional<std::string> EncodePng(const platform::PixelBuffer& picture);

// The whole picture or no file: when a write or the closing of the file fails (a full disk),
// what was made of the file is removed again. False then, with errno telling why.
bool WritePng(const std::filesystem::path& file, const platform::PixelBuffer& picture);

}  // namespace kel::forms
