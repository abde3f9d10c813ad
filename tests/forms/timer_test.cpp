/*
 * Drives timers through a scheduler whose clock reads a local variable, so each test sets the time
 * by hand and runs due ticks with RunDue.
 */
#include "forms/timer.h"

#include <gtest/gtest.h>

namespace kel::forms {
namespace {

TEST(Timer, TicksEveryIntervalWhileEnabledAndDoesNotMakeUpLateTicks) {
  std::int64_t now = 0;
  Scheduler scheduler([&] { return now; });
  int ticks = 0;
  Timer timer(scheduler, 100, [&] { ++ticks; });
  EXPECT_EQ(scheduler.NextDeadline(), std::nullopt);

  timer.SetEnabled(true);
  EXPECT_EQ(scheduler.NextDeadline(), 100);
  // The next deadline counts from the time RunDue ran: 350 + 100 = 450, not 200.
  now = 350;  // three intervals late: one tick, the next a full interval later
  scheduler.RunDue(now);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(scheduler.NextDeadline(), 450);

  timer.SetEnabled(false);
  now = 1000;
  scheduler.RunDue(now);
  EXPECT_EQ(ticks, 1);
}

TEST(Timer, ATickMayStopAnotherTimer) {
  std::int64_t now = 0;
  Scheduler scheduler([&] { return now; });
  int slowTicks = 0;
  Timer slow(scheduler, 200, [&] { ++slowTicks; });
  Timer fast(scheduler, 100, [&] { slow.SetEnabled(false); });
  slow.SetEnabled(true);
  fast.SetEnabled(true);
  now = 200;
  // Both timers are due at 200. Fast's tick disables slow, and slow's due tick is then not run.
  scheduler.RunDue(now);
  EXPECT_EQ(slowTicks, 0);
}

}  // namespace
}  // namespace kel::forms
