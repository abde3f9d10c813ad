// Memory for pictures the size of a screen, written whole at once.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace kel::platform::posix {

// Maps the pages of memory about to be written whole, ahead of the writes.
void PrepareForWriting(void* memory, std::size_t bytes);

// Pixels of this size (stride equal to the width) in pages mapped ahead, large ones where the
// system has them; nothing for an empty size or when the memory cannot be had.
SharedPixels PixelsForWholeWrite(PixelSize size);

}  // namespace kel::platform::posix
