// Keys as the kernel numbers them (evdev codes, which wl_keyboard sends) turned into the Windows
// virtual-key codes the seam speaks, for the keys of a US layout. The full-screen run ends on
// any key, so a key without a code of its own still arrives, as 0.
#pragma once

#include <cstdint>

namespace kel::platform::wayland {

int VirtualKeyOf(std::uint32_t evdevCode);

// The shift state from the modifiers held (xkb's Shift, Control and Mod1 bits).
int ShiftStateOf(std::uint32_t modifiers);

}  // namespace kel::platform::wayland
