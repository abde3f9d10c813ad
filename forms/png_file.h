// Writes pictures as PNG files, for recorded runs and the tools.
#pragma once

#include <filesystem>

#include "platform/platform.h"

namespace kel::forms {

// The whole picture or no file: when a write or the closing of the file fails (a full disk),
// what was made of the file is removed again. False then, with errno telling why.
bool WritePng(const std::filesystem::path& file, const platform::PixelBuffer& picture);

}  // namespace kel::forms
