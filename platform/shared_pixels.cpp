/*
 * Hands out pixel memory from the C heap. It zero-fills fresh pixels, copies existing ones row by
 * row into memory from a given allocator, or reuses pixels of a matching size. The black flag
 * marks memory known to be all zero.
 */
#include "platform/shared_pixels.h"

#include <algorithm>
#include <cstdlib>

namespace kel::platform {

SharedPixels BlackPixels(PixelSize size) {
  if (size.width <= 0 || size.height <= 0) return {};
  const auto count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  auto* pixels = static_cast<Pixel*>(std::calloc(count, sizeof(Pixel)));
  if (pixels == nullptr) return {};
  // The deleter frees with std::free, matching calloc.
  return {std::shared_ptr<Pixel>(pixels, [](Pixel* p) { std::free(p); }), size.width, size.height,
          size.width, true};
}

SharedPixels CopiedPixels(const SharedPixels& pixels, SharedPixels (*allocate)(PixelSize)) {
  if (!pixels) return {};
  SharedPixels copy = allocate({pixels.width, pixels.height});
  if (!copy) return {};
  // Rows are copied one by one because the source stride may be wider than its width.
  for (int y = 0; y < copy.height; ++y) {
    std::copy_n(pixels.pixels.get() + static_cast<std::ptrdiff_t>(y) * pixels.stride, copy.width,
                copy.pixels.get() + static_cast<std::ptrdiff_t>(y) * copy.stride);
  }
  // The copy holds the source's content, so it is not known to be black.
  copy.black = false;
  return copy;
}

SharedPixels PixelsOfSize(const SharedPixels& pixels, PixelSize size) {
  // Reused pixels share the caller's memory rather than a copy of it.
  SharedPixels chosen = pixels && pixels.width == size.width && pixels.height == size.height
                            ? pixels
                            : BlackPixels(size);
  // Cleared even for fresh black memory, since the caller is about to draw on it.
  chosen.black = false;
  return chosen;
}

}  // namespace kel::platform
