// The program's icon as window managers read it from _NET_WM_ICON: every embedded size, each
// as width, height and then ARGB pixels, one to a long.
#pragma once

#include <vector>

namespace kel::platform::x11 {

// Empty when no icon picture is embedded or none decodes.
std::vector<unsigned long> IconProperty();

}  // namespace kel::platform::x11
