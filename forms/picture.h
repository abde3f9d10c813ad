// Pictures: decoded images held by controls as shared, read-only surfaces.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "forms/surface.h"

namespace kel::forms {

using Picture = std::shared_ptr<const Surface>;

// PNG or JPEG bytes; nullptr when they do not decode.
Picture DecodePicture(std::span<const unsigned char> encoded);
Picture LoadPictureFile(const std::filesystem::path& file);
// A picture embedded into the program; nullptr when the build has no such asset.
Picture LoadAssetPicture(std::string_view name);

Picture MakePicture(Surface surface);

// The picture turned a quarter turn clockwise.
Surface RotateClockwise(const Surface& source);

}  // namespace kel::forms
