/*
 * Turns encoded image bytes, from a file or from the embedded assets, into Pictures. DecodePicture
 * unpacks the decoder's RGB triples into a Surface of packed pixels, and MakePicture seals that
 * surface and shares it as a const Surface. RotateClockwise builds a new Surface from an existing
 * one.
 */
#include "forms/picture.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "assets/assets.h"
#include "forms/stb_image_decode.h"

namespace kel::forms {

Picture MakePicture(Surface surface) {
  surface.Seal();
  return std::make_shared<const Surface>(std::move(surface));
}

Picture DecodePicture(std::span<const unsigned char> encoded) {
  DecodedImage image = DecodeRgb(encoded);
  // A zero or negative size from the decoder means the bytes did not decode.
  if (image.width <= 0 || image.height <= 0) return nullptr;
  Surface surface(image.width, image.height);
  const unsigned char* rgb = image.rgb.data();
  for (int y = 0; y < image.height; ++y) {
    Pixel* row = surface.Row(y);
    for (int x = 0; x < image.width; ++x, rgb += 3) {
      // Red goes to bits 16 to 23, green to 8 to 15 and blue to 0 to 7, so the bytes 0x12, 0x34,
      // 0x56 give 0x123456.
      row[x] = (Pixel{rgb[0]} << 16) | (Pixel{rgb[1]} << 8) | Pixel{rgb[2]};
    }
  }
  return MakePicture(std::move(surface));
}

Picture LoadPictureFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  return DecodePicture(bytes);
}

Picture LoadAssetPicture(std::string_view name) {
  const auto bytes = assets::Find(name);
  return bytes ? DecodePicture(*bytes) : nullptr;
}

Surface RotateClockwise(const Surface& source) {
  Surface turned(source.Height(), source.Width());
  for (int y = 0; y < source.Height(); ++y) {
    const Pixel* row = source.Row(y);
    for (int x = 0; x < source.Width(); ++x) {
      // Column x of the source becomes row x; its top lands on the right.
      turned.Row(x)[source.Height() - 1 - y] = row[x];
    }
  }
  return turned;
}

}  // namespace kel::forms
