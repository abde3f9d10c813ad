#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "png_writer.h"

#include <stdexcept>

namespace artgen {

void writePng(const std::filesystem::path& path, const Image& image) {
  stbi_write_png_compression_level = 9;
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, image.channels,
                      image.data.data(), image.width * image.channels)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace artgen
