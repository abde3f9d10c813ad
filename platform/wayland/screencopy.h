// The desktop as the outputs show it, copied by the compositor (zwlr_screencopy_manager_v1)
// into buffers of ours: one copy per output, without the pointer.
#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace kel::platform::wayland {

class Output;
class WaylandConnection;

struct OutputArea {
  const Output* output = nullptr;
  PixelRect rect;  // where the output's pixels go in the picture
};

struct CaptureCount {
  int copied = 0;
  int unfinished = 0;  // still copying when the deadline came
};

// Writes each output's pixels into its rectangle of `target`, which holds the picture's part
// `targetArea`. An output not copied by the deadline (steady milliseconds), or whose copy the
// compositor refused, leaves its part as it was.
CaptureCount CaptureOutputs(WaylandConnection& connection, std::span<const OutputArea> outputs,
                            PixelRect targetArea, PixelTarget target, std::int64_t deadlineMs);

}  // namespace kel::platform::wayland
