/*
 * Decodes PNG bytes with stb_image into packed RGB, copying the decoder's buffer into a vector and
 * then freeing it.
 */
#include "forms/stb_image_decode.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <climits>

namespace kel::forms {

DecodedImage DecodeRgb(std::span<const unsigned char> encoded) {
  DecodedImage image;
  // stb_image takes an int length, so empty input and anything larger than INT_MAX come back as an
  // empty image.
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) return image;
  int channels = 0;
  unsigned char* pixels = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()),
                                                &image.width, &image.height, &channels, 3);
  if (pixels == nullptr) return {};
  // Asking for 3 channels makes the buffer width × height × 3 bytes, whatever channels the file
  // holds.
  image.rgb.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 3);
  stbi_image_free(pixels);
  return image;
}

}  // namespace kel::forms
