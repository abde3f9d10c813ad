// A picture stretched over a target of another size, nearest pixel, no blending: the portal's
// picture may be in the desktop's logical pixels while the march works in device pixels.
#pragma once

#include "platform/platform.h"

namespace kel::platform::portal {

void StretchInto(const PixelBuffer& picture, PixelTarget target);

}  // namespace kel::platform::portal
