// Pixels in ordinary memory, for a port that has nothing better to hand out.
#pragma once

#include "platform/platform.h"

namespace kel::platform {

// Black pixels of this size, stride equal to the width; nothing for an empty size or when the
// memory cannot be had. Fresh pages are black already, so nothing is touched until drawn on.
SharedPixels BlackPixels(PixelSize size);

// A copy of the pixels in fresh memory from `allocate`, stride equal to the width; nothing when
// there are no pixels or no memory.
SharedPixels CopiedPixels(const SharedPixels& pixels,
                          SharedPixels (*allocate)(PixelSize) = BlackPixels);

// `pixels` when they have this size, otherwise fresh black ones; either way about to be written,
// so no longer known to be black.
SharedPixels PixelsOfSize(const SharedPixels& pixels, PixelSize size);

}  // namespace kel::platform
