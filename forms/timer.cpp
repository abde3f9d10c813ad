/*
 * Each timer adds itself to its scheduler when constructed and removes itself when destroyed, so
 * the scheduler's list holds only live timers. The event loop asks for the earliest deadline and
 * then runs whatever is due.
 */
#include "forms/timer.h"

#include <algorithm>

namespace kel::forms {

Timer::Timer(Scheduler& scheduler, int intervalMs, std::function<void()> tick)
    : scheduler_(scheduler), interval_(intervalMs), tick_(std::move(tick)) {
  scheduler_.timers_.push_back(this);
}

Timer::~Timer() {
  std::erase(scheduler_.timers_, this);
}

void Timer::SetInterval(int intervalMs) {
  interval_ = intervalMs;
  if (enabled_) due_ = scheduler_.Now() + interval_;
}

void Timer::SetEnabled(bool enabled) {
  // Enabling a timer that is already running keeps its deadline.
  if (enabled && !enabled_) due_ = scheduler_.Now() + interval_;
  enabled_ = enabled;
}

std::optional<std::int64_t> Scheduler::NextDeadline() const {
  std::optional<std::int64_t> next;
  for (const Timer* timer : timers_) {
    if (timer->enabled_ && (!next || timer->due_ < *next)) next = timer->due_;
  }
  return next;
}

void Scheduler::RunDue(std::int64_t now) {
  // A tick may enable, disable or destroy timers, so pick one due timer at a time.
  for (;;) {
    Timer* due = nullptr;
    for (Timer* timer : timers_) {
      if (timer->enabled_ && timer->due_ <= now && (!due || timer->due_ < due->due_)) due = timer;
    }
    if (!due) return;
    // The deadline is set before the tick, so a tick that changes the interval or disables the
    // timer has the last word. Equal deadlines run in the order the timers were registered.
    due->due_ = now + due->interval_;
    if (due->tick_) due->tick_();
  }
}

}  // namespace kel::forms
