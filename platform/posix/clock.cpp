/*
 * Reads a monotonic clock in milliseconds for deadlines, and the wall clock as local seconds since
 * midnight, with a fraction.
 */
#include "platform/posix/clock.h"

#include <chrono>
#include <ctime>

namespace kel::platform::posix {

std::int64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double LocalSecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // At 13:05:07.5 this gives 46800 + 300 + 7 + 0.5 = 47107.5.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace kel::platform::posix
