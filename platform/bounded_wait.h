// Work that can hang in a driver (closing a sound device), given a bounded wait: it runs on a
// thread of its own, and the caller goes on once it has finished or the time is up, whichever
// comes first. Work still running then finishes by itself or ends with the process, so it must
// own everything it touches.
#pragma once

#include <chrono>
#include <functional>

namespace kel::platform {

// True when the work finished within `limit`.
bool FinishedWithin(std::chrono::milliseconds limit, std::function<void()> work);

}  // namespace kel::platform
