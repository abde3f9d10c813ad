// The system colours the runtime draws with, as colour values (the code 0x80000000 plus the
// system's index), resolved through the platform like any colour the program names.
#pragma once

#include <cstdint>

namespace kel::forms::system_colour {

constexpr std::int32_t Code(int index) {
  return static_cast<std::int32_t>(0x80000000u | static_cast<std::uint32_t>(index));
}

inline constexpr std::int32_t kScrollBar = Code(0);
inline constexpr std::int32_t kWindow = Code(5);
inline constexpr std::int32_t kWindowFrame = Code(6);
inline constexpr std::int32_t kWindowText = Code(8);
inline constexpr std::int32_t kHighlight = Code(13);
inline constexpr std::int32_t kHighlightText = Code(14);
inline constexpr std::int32_t kButtonFace = Code(15);
inline constexpr std::int32_t kButtonShadow = Code(16);
inline constexpr std::int32_t kGreyText = Code(17);
inline constexpr std::int32_t kButtonText = Code(18);
inline constexpr std::int32_t kHighlight3D = Code(20);
inline constexpr std::int32_t kDarkShadow3D = Code(21);
inline constexpr std::int32_t kLight3D = Code(22);

}  // namespace kel::forms::system_colour
