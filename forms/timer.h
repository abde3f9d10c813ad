// Timers tick on the one user-interface thread, driven by the port's event loop through the
// scheduler. A late tick is not made up: the next one is due an interval after it ran.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kel::forms {

class Scheduler;

class Timer {
 public:
  Timer(Scheduler& scheduler, int intervalMs, std::function<void()> tick = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  // A new interval counts from now when the timer runs.
  void SetInterval(int intervalMs);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  void OnTick(std::function<void()> tick) { tick_ = std::move(tick); }

 private:
  friend class Scheduler;
  Scheduler& scheduler_;
  int interval_;
  bool enabled_ = false;
  std::int64_t due_ = 0;
  std::function<void()> tick_;
};

class Scheduler {
 public:
  explicit Scheduler(std::function<std::int64_t()> clock) : clock_(std::move(clock)) {}

  std::optional<std::int64_t> NextDeadline() const;
  // Runs every timer due at `now`, earliest first; a tick may throw to end the program.
  void RunDue(std::int64_t now);
  std::int64_t Now() const { return clock_(); }

 private:
  friend class Timer;
  std::function<std::int64_t()> clock_;
  std::vector<Timer*> timers_;
};

}  // namespace kel::forms
