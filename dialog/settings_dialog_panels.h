// The brushed texture of the option panels and the blue gradient behind them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace kel::dialog {

// Where copies of the strip go on a panel: column by column from the top-left corner, each
// column running until a copy starts below the panel, the columns until one starts right of it.
// Nothing for an empty strip, which would never cover anything.
std::vector<platform::PixelPoint> TilePositions(platform::PixelSize strip,
                                                platform::PixelSize panel);

// The colour value (red in the low byte) of gradient row `row` on an area `areaHeight` high:
// dark blue at the top and the bottom, pale in the middle.
std::int32_t GradientRowColour(int row, int areaHeight);

}  // namespace kel::dialog
