// Writes pictures as PNG files, for recorded runs and the tools.
#pragma once

#include <filesystem>

#include "platform/platform.h"

namespace kel::forms {

bool WritePng(const std::filesystem::path& file, const platform::PixelBuffer& picture);

}  // namespace kel::forms
