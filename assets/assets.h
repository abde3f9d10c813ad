// Pictures embedded into the program by the build (see cmake/EmbedAssets.cmake).
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kel::assets {

struct Entry {
  std::string_view name;  // path below assets/, e.g. "sprites/master-01.png"
  std::span<const unsigned char> bytes;
};

std::span<const Entry> All();

inline std::optional<std::span<const unsigned char>> Find(std::string_view name) {
  for (const Entry& entry : All()) {
    if (entry.name == name) return entry.bytes;
  }
  return std::nullopt;
}

}  // namespace kel::assets
