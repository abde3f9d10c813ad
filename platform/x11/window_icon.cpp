/*
 * Builds the _NET_WM_ICON value by decoding each embedded PNG size to RGBA and appending it in
 * turn. A size that is missing or does not decode is skipped, so the result can hold fewer icons
 * than are listed.
 */
#include "platform/x11/window_icon.h"

// The icon keeps its transparency, which the forms' RGB decoder drops; a private copy of the
// decoder with internal linkage, so the two never clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <climits>
#include <string_view>

#include "assets/assets.h"

namespace kel::platform::x11 {

namespace {

constexpr std::string_view kIconSizes[] = {"icon-16.png", "icon-32.png", "icon-48.png"};

void AppendIcon(std::span<const unsigned char> png, std::vector<unsigned long>& property) {
  // stb takes the length as an int, so larger buffers are refused.
  if (png.empty() || png.size() > static_cast<std::size_t>(INT_MAX)) return;
  int width = 0;
  int height = 0;
  int channels = 0;
  // Asking for 4 channels makes stb expand every PNG to RGBA; `channels` only reports the source's
  // own count.
  unsigned char* rgba = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width,
                                              &height, &channels, 4);
  if (rgba == nullptr) return;
  property.push_back(static_cast<unsigned long>(width));
  property.push_back(static_cast<unsigned long>(height));
  const std::size_t count = static_cast<std::size_t>(width) * height;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = rgba + i * 4;
    // Reorders RGBA into one ARGB long, with alpha in bits 24–31 and then red, green and blue;
    // opaque red becomes 0xFFFF0000.
    property.push_back((static_cast<unsigned long>(p[3]) << 24) |
                       (static_cast<unsigned long>(p[0]) << 16) |
                       (static_cast<unsigned long>(p[1]) << 8) | p[2]);
  }
  stbi_image_free(rgba);
}

}  // namespace

std::vector<unsigned long> IconProperty() {
  std::vector<unsigned long> property;
  for (const std::string_view name : kIconSizes) {
    if (const auto png = assets::Find(name)) AppendIcon(*png, property);
  }
  return property;
}

}  // namespace kel::platform::x11
