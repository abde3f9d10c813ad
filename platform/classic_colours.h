// The system colours of the classic desktop scheme, for ports whose system has no such table.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace kel::platform {

// The colour of a system-colour index (0 scroll bar ... 5 window background ... 30 menu bar);
// nullopt for an index the scheme does not define.
std::optional<Pixel> ClassicSystemColour(int index);

}  // namespace kel::platform
