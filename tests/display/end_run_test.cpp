/*
 * Checks how the running display ends. A key, or a mouse button's release, puts the pointer back,
 * re-arms the switch and hides the form, in that order, and ends the runtime. Pointer motion and a
 * bare press do not end it, and no timer fires after the end. SetUp hides the cursor the way
 * start-up does, loads the display and clears the recorded calls, so each test sees only the calls
 * it causes.
 */
#include "display_fixture.h"

namespace kel::display {
namespace {

class EndRunTest : public DisplayTest {
 protected:
  void SetUp() override {
    cursorCount = os.ShowCursor(false);  // as the start-up code hides it
    Load();
    os.calls.clear();
  }
  platform::WindowEvents& Events() { return os.WindowTitled("Form1")->Events(); }
};

TEST_F(EndRunTest, AKeyPutsThePointerBackReArmsTheSwitchAndEndsTheProgram) {
  Events().KeyDown(16, 1);  // a lone Shift counts
  EXPECT_TRUE(runtime->Ended());
  // The order matters: the pointer comes back and the switch is re-armed before Form1 is hidden.
  const std::vector<std::string> expected = {"ShowCursor(1) -> 0", "ReArmScreenSaver",
                                             "Hide Form1"};
  EXPECT_EQ(os.calls, expected);
  EXPECT_EQ(cursorCount, 0);
  EXPECT_EQ(os.CursorCount(), 0);
}

TEST_F(EndRunTest, AClickOnTheDisplayEndsTheRunAndMotionDoesNot) {
  Events().MouseMove(0, 0, 10, 10);
  Events().MouseMove(0, 0, 900, 700);
  EXPECT_FALSE(runtime->Ended());
  // A press alone does not end the run; only the release that follows it does.
  Events().MouseDown(platform::MouseButton::Left, 0, 500, 400);
  EXPECT_FALSE(runtime->Ended());
  Events().MouseUp(platform::MouseButton::Left, 0, 500, 400);
  EXPECT_TRUE(runtime->Ended());
}

TEST_F(EndRunTest, NoTimerRunsAfterTheEnd) {
  Events().KeyDown(65, 0);
  os.calls.clear();
  // A full second of simulated time after the end must record no calls at all.
  os.Advance(*runtime, 1000);
  EXPECT_TRUE(os.calls.empty());
}

}  // namespace
}  // namespace kel::display
