// The thread that owns the multimedia devices. The system closes a device only on the thread
// that opened it, and closing one can take many seconds (seen under Wine with an MP3); with the
// devices on a thread of their own, the user-interface thread can stop waiting for a close while
// the close goes on. Every command runs there in order and the caller waits for it, so to the
// program the commands are as synchronous as ever. The thread starts with the first command.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>

namespace kel::platform::win32 {

class MediaThread {
 public:
  // `patience`: how long a bounded wait lasts.
  explicit MediaThread(std::chrono::milliseconds patience) : patience_(patience) {}
  ~MediaThread() { Finish(); }
  MediaThread(const MediaThread&) = delete;
  MediaThread& operator=(const MediaThread&) = delete;

  // Runs `work` on the thread and waits for it to finish: for as long as it takes, or, when
  // `bounded`, at most the patience. False when it did not finish in time: it goes on there,
  // and every wait after it is bounded. Without a thread to be had the work runs here.
  bool Run(std::function<void()> work, bool bounded);

  // Lets the thread end, waiting at most the patience (not at all once work has overrun). False
  // when it is still busy: it ends with the process.
  bool Finish();

 private:
  struct Shared;
  struct Job;
  bool Start();
  static DWORD WINAPI Serve(void* shared);

  std::chrono::milliseconds patience_;
  std::shared_ptr<Shared> shared_;  // the thread holds it too, and may outlive us
  HANDLE thread_ = nullptr;
  bool overran_ = false;
};

}  // namespace kel::platform::win32
