// An output's pixels as the compositor copied them: its own pixel format, rows maybe upside
// down, and the output's picture before its transform turned it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kel::platform::wayland {

// The wl_shm formats a copy may come in that we read.
namespace shm_format {
inline constexpr std::uint32_t kArgb8888 = 0;
inline constexpr std::uint32_t kXrgb8888 = 1;
inline constexpr std::uint32_t kAbgr8888 = 0x34324241;  // 'AB24'
inline constexpr std::uint32_t kXbgr8888 = 0x34324258;  // 'XB24'
}  // namespace shm_format

bool ReadableFormat(std::uint32_t format);

struct CapturedPixels {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int strideBytes = 0;
  std::uint32_t format = shm_format::kXrgb8888;
  bool yInverted = false;
  int transform = 0;  // wl_output's transform, 0 to 7
};

// Writes the copy into `target`, which has the output's size as it shows it (turned by its
// transform). False when the format is not one we read or the sizes do not agree.
bool WriteCaptured(const CapturedPixels& captured, PixelTarget target);

}  // namespace kel::platform::wayland
