#include "platform/wayland/evdev_keys.h"

#include <array>
#include <utility>

#include "platform/platform.h"

namespace kel::platform::wayland {

namespace {

// Rows of the keyboard as the kernel numbers them, and their letters and digits.
constexpr std::array<std::pair<std::uint32_t, char>, 36> kPrintable = {{
    {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},  {8, '7'},  {9, '8'},
    {10, '9'}, {11, '0'}, {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'},
    {22, 'U'}, {23, 'I'}, {24, 'O'}, {25, 'P'}, {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'},
    {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'}, {38, 'L'}, {44, 'Z'}, {45, 'X'}, {46, 'C'},
    {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'},
}};

constexpr std::array<std::pair<std::uint32_t, int>, 28> kNamed = {{
    {1, 0x1B},    // Escape
    {14, 0x08},   // Backspace
    {15, 0x09},   // Tab
    {28, 0x0D},   // Enter
    {96, 0x0D},   // keypad Enter
    {29, 0x11},   // left Control
    {97, 0x11},   // right Control
    {42, 0x10},   // left Shift
    {54, 0x10},   // right Shift
    {56, 0x12},   // left Alt
    {100, 0x12},  // right Alt
    {57, 0x20},   // Space
    {58, 0x14},   // Caps Lock
    {102, 0x24},  // Home
    {103, 0x26},  // Up
    {104, 0x21},  // Page Up
    {105, 0x25},  // Left
    {106, 0x27},  // Right
    {107, 0x23},  // End
    {108, 0x28},  // Down
    {109, 0x22},  // Page Down
    {110, 0x2D},  // Insert
    {111, 0x2E},  // Delete
    {119, 0x13},  // Pause
    {125, 0x5B},  // left Super
    {126, 0x5C},  // right Super
    {127, 0x5D},  // Menu
    {99, 0x2C},   // Print
}};

}  // namespace

int VirtualKeyOf(std::uint32_t evdevCode) {
  // F1 to F10, then F11 and F12.
  if (evdevCode >= 59 && evdevCode <= 68) return 0x70 + static_cast<int>(evdevCode - 59);
  if (evdevCode == 87 || evdevCode == 88) return 0x7A + static_cast<int>(evdevCode - 87);
  for (const auto& [code, character] : kPrintable) {
    if (code == evdevCode) return character;
  }
  for (const auto& [code, virtualKey] : kNamed) {
    if (code == evdevCode) return virtualKey;
  }
  return 0;
}

int ShiftStateOf(std::uint32_t modifiers) {
  int shift = 0;
  if ((modifiers & 1u) != 0) shift |= shift_mask::kShift;
  if ((modifiers & 4u) != 0) shift |= shift_mask::kCtrl;
  if ((modifiers & 8u) != 0) shift |= shift_mask::kAlt;
  return shift;
}

}  // namespace kel::platform::wayland
