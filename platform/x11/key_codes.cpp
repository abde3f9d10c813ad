/*
 * Turns X keysyms and X modifier masks into the numbers the forms runtime uses. KeyCodeOf first
 * tries the letter, digit, keypad and function-key ranges by arithmetic, then searches a table of
 * named keys, and otherwise passes the hardware code through. ShiftStateOf and ButtonsHeldOf each
 * pick bits out of one X state mask. The three functions share no state.
 */
#include "platform/x11/key_codes.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace kel::platform::x11 {

namespace {

// Several keysyms share one number here. Both Shift keys give 0x10 and both Control keys 0x11.
// Alt, Meta and ISO_Level3_Shift all give 0x12, and ISO_Left_Tab (Shift+Tab) still reports Tab.
// The table is scanned from the front, and the first match wins.
constexpr std::array<std::pair<KeySym, int>, 33> kNamedKeys{{
    {XK_BackSpace, 0x08}, {XK_Tab, 0x09},         {XK_ISO_Left_Tab, 0x09},
    {XK_Return, 0x0D},    {XK_KP_Enter, 0x0D},    {XK_Shift_L, 0x10},
    {XK_Shift_R, 0x10},   {XK_Control_L, 0x11},   {XK_Control_R, 0x11},
    {XK_Alt_L, 0x12},     {XK_Alt_R, 0x12},       {XK_Meta_L, 0x12},
    {XK_Meta_R, 0x12},    {XK_Pause, 0x13},       {XK_Caps_Lock, 0x14},
    {XK_Escape, 0x1B},    {XK_space, 0x20},       {XK_Prior, 0x21},
    {XK_Next, 0x22},      {XK_End, 0x23},         {XK_Home, 0x24},
    {XK_Left, 0x25},      {XK_Up, 0x26},          {XK_Right, 0x27},
    {XK_Down, 0x28},      {XK_Insert, 0x2D},      {XK_Delete, 0x2E},
    {XK_Super_L, 0x5B},   {XK_Super_R, 0x5C},     {XK_Menu, 0x5D},
    {XK_Num_Lock, 0x90},  {XK_Scroll_Lock, 0x91}, {XK_ISO_Level3_Shift, 0x12},
}};

}  // namespace

int KeyCodeOf(KeySym symbol, unsigned hardwareCode) {
  // Lower-case and capital letters land on the same capital: XK_c gives 'A' + 2 = 'C'.
  if (symbol >= XK_a && symbol <= XK_z) return static_cast<int>(symbol - XK_a) + 'A';
  if (symbol >= XK_A && symbol <= XK_Z) return static_cast<int>(symbol - XK_A) + 'A';
  if (symbol >= XK_0 && symbol <= XK_9) return static_cast<int>(symbol - XK_0) + '0';
  // Keypad digits start at 0x60, so XK_KP_7 gives 0x67.
  if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return static_cast<int>(symbol - XK_KP_0) + 0x60;
  // F1 gives 0x70, F12 gives 0x7B and F24 gives 0x87.
  if (symbol >= XK_F1 && symbol <= XK_F24) return static_cast<int>(symbol - XK_F1) + 0x70;
  for (const auto& [named, code] : kNamedKeys) {
    if (named == symbol) return code;
  }
  return static_cast<int>(hardwareCode);
}

int ShiftStateOf(unsigned modifierState) {
  int shift = 0;
  if (modifierState & ShiftMask) shift |= 1;
  if (modifierState & ControlMask) shift |= 2;
  if (modifierState & Mod1Mask) shift |= 4;
  return shift;
}

int ButtonsHeldOf(unsigned modifierState) {
  int buttons = 0;
  if (modifierState & Button1Mask) buttons |= 1;
  // X's Button3 is the right button and Button2 the middle one, so the masks are tested out of
  // order to give Right 2 and Middle 4.
  if (modifierState & Button3Mask) buttons |= 2;
  if (modifierState & Button2Mask) buttons |= 4;
  return buttons;
}

}  // namespace kel::platform::x11
