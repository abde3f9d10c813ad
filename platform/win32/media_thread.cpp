/*
 * Runs work on one lazily started thread while the caller waits for it. Run queues a Job under
 * Shared's mutex and sets the wake event. Serve drains the queue in order, marks each Job finished
 * and notifies its waiter. The object and the thread own Shared jointly, so a thread still busy
 * after Finish keeps it alive.
 */
#include "platform/win32/media_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace kel::platform::win32 {

struct MediaThread::Job {
  std::function<void()> work;
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
};

struct MediaThread::Shared {
  // Auto-reset: one SetEvent wakes the thread once, and it then drains every queued job, so
  // several pushes before a wake lose nothing.
  Shared() : wake(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Shared() {
    if (wake != nullptr) CloseHandle(wake);
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  HANDLE wake;  // set when a job is queued or the thread is to end
  std::mutex mutex;
  std::deque<std::shared_ptr<Job>> queue;
  bool quit = false;
};

// Runs the queued jobs in order. Between jobs the thread handles its messages, as a thread that
// owns devices must: the system's media layer may make windows on it.
DWORD WINAPI MediaThread::Serve(void* parameter) {
  // The thread takes ownership of the heap copy Start made, keeping Shared alive until Serve
  // returns.
  const std::unique_ptr<std::shared_ptr<Shared>> held(
      static_cast<std::shared_ptr<Shared>*>(parameter));
  Shared& shared = **held;
  for (;;) {
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(1, &shared.wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // WAIT_OBJECT_0 + 1 means messages arrived rather than the event.
    if (woke == WAIT_OBJECT_0 + 1) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      continue;
    }
    if (woke != WAIT_OBJECT_0) return 1;
    for (;;) {
      std::shared_ptr<Job> job;
      {
        const std::lock_guard lock(shared.mutex);
        if (shared.queue.empty()) {
          // Quit ends the thread only once the queue is empty, so jobs queued before Finish still
          // run.
          if (shared.quit) return 0;
          break;
        }
        job = std::move(shared.queue.front());
        shared.queue.pop_front();
      }
      job->work();
      const std::lock_guard lock(job->mutex);
      job->finished = true;
      job->done.notify_all();
    }
  }
}

bool MediaThread::Start() {
  if (thread_ != nullptr) return true;
  auto shared = std::make_shared<Shared>();
  if (shared->wake == nullptr) return false;
  // A heap copy for the thread to own; deleted here when the thread cannot be made.
  auto* held = new std::shared_ptr<Shared>(shared);
  thread_ = CreateThread(nullptr, 0, &Serve, held, 0, nullptr);
  if (thread_ == nullptr) {
    delete held;
    return false;
  }
  shared_ = std::move(shared);
  return true;
}

bool MediaThread::Run(std::function<void()> work, bool bounded) {
  if (!Start()) {
    work();
    return true;
  }
  const auto job = std::make_shared<Job>();
  job->work = std::move(work);
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->queue.push_back(job);
  }
  SetEvent(shared_->wake);
  std::unique_lock lock(job->mutex);
  const auto finished = [&] { return job->finished; };
  // After one overrun the thread may still be busy with it, so even unbounded calls wait at most
  // the patience.
  if (!bounded && !overran_) {
    job->done.wait(lock, finished);
    return true;
  }
  if (job->done.wait_for(lock, patience_, finished)) return true;
  overran_ = true;
  return false;
}

bool MediaThread::Finish() {
  if (thread_ == nullptr) return true;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->quit = true;
  }
  SetEvent(shared_->wake);
  // After an overrun, Finish only checks whether the thread has ended, without waiting.
  const auto wait = overran_ ? DWORD{0} : static_cast<DWORD>(patience_.count());
  if (WaitForSingleObject(thread_, wait) != WAIT_OBJECT_0) return false;
  CloseHandle(thread_);
  thread_ = nullptr;
  return true;
}

}  // namespace kel::platform::win32
