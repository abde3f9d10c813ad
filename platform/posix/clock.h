// The clocks the POSIX ports share: a monotonic one for deadlines, and the local time of day.
#pragma once

#include <cstdint>

namespace kel::platform::posix {

std::int64_t SteadyMilliseconds();
double LocalSecondsSinceMidnight();

}  // namespace kel::platform::posix
