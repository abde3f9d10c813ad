#include "platform/bounded_wait.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace kel::platform {

namespace {

struct Finish {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
};

}  // namespace

bool FinishedWithin(std::chrono::milliseconds limit, std::function<void()> work) {
  const auto finish = std::make_shared<Finish>();
  const auto task = std::make_shared<std::function<void()>>(std::move(work));
  try {
    std::thread([finish, task] {
      (*task)();
      const std::lock_guard lock(finish->mutex);
      finish->done = true;
      finish->finished.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the work runs here, for as long as it takes.
    (*task)();
    return true;
  }
  std::unique_lock lock(finish->mutex);
  return finish->finished.wait_for(lock, limit, [&] { return finish->done; });
}

}  // namespace kel::platform
