// A picture file's picture, as the desktop portal writes its screenshots (PNG).
#pragma once

#include <filesystem>
#include <optional>

#include "platform/platform.h"

namespace kel::platform::portal {

// Nothing when the file cannot be read, is no PNG or JPEG, or holds a picture larger than any
// screen (16384 pixels on a side, 128 megapixels).
std::optional<PixelBuffer> ReadPngPicture(const std::filesystem::path& file);

}  // namespace kel::platform::portal
