/*
 * Passes the image's size, channels and bytes to the shared PNG writer with committed-art
 * compression, and throws if writing fails.
 */
#include "png_writer.h"

#include <stdexcept>

#include "forms/png_file.h"

namespace artgen {

void writePng(const std::filesystem::path& path, const Image& image) {
  const kel::forms::PngSamples samples{image.width, image.height, image.channels, image.data};
  if (!kel::forms::WritePng(path, samples, kel::forms::kCommittedArtCompression)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace artgen
