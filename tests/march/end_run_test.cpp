/*
 * Tests how a run ends. SetUp hides the pointer as start-up would, loads the form and clears the
 * recorded calls, so each test sees only what ending produces: a key or a completed click ends the
 * run, and afterwards no timer makes any call.
 */
#include "march_screen_fixture.h"

namespace kel::march {
namespace {

class EndRunTest : public MarchScreenTest {
 protected:
  void SetUp() override {
    // cursorCount keeps the count ShowCursor returns and is handed to the form, which must bring
    // it back to 0.
    cursorCount = os.ShowCursor(false);  // as the start-up code hides it
    Load();
    os.calls.Clear();
  }
  platform::headless::HeadlessWindow& Events() { return *os.WindowTitled("Form1"); }
};

TEST_F(EndRunTest, AKeyPutsThePointerBackReArmsTheSwitchAndEndsTheProgram) {
  Events().KeyDown(16, 1);  // a lone Shift counts
  EXPECT_TRUE(runtime->Ended());
  namespace call = platform::headless::call;
  // The expected order is pointer shown, screen saver re-armed, window hidden. Only keeps music
  // and sound calls too, so any stray one fails the comparison.
  const std::vector<platform::headless::Call> expected = {
      call::ShowCursor{true, 0}, call::ReArmScreenSaver{}, call::Hide{form->hWnd()}};
  EXPECT_EQ((os.calls.Only<call::ShowCursor, call::ReArmScreenSaver, call::Hide, call::Mci,
                           call::StopSound>()),
            expected);
  EXPECT_EQ(cursorCount, 0);
  EXPECT_EQ(os.CursorCount(), 0);
}

// Motion, however far, does not end the run, and neither does a press; only the release does.
TEST_F(EndRunTest, AClickOnTheDisplayEndsTheRunAndMotionDoesNot) {
  Events().MouseMove(0, 0, 10, 10);
  Events().MouseMove(0, 0, 900, 700);
  EXPECT_FALSE(runtime->Ended());
  Events().MouseDown(platform::MouseButton::Left, 0, 500, 400);
  EXPECT_FALSE(runtime->Ended());
  Events().MouseUp(platform::MouseButton::Left, 0, 500, 400);
  EXPECT_TRUE(runtime->Ended());
}

// Once a key has ended the run, 1000 ms on the clock must produce no recorded call of any kind.
TEST_F(EndRunTest, NoTimerRunsAfterTheEnd) {
  Events().KeyDown(65, 0);
  os.calls.Clear();
  os.Advance(*runtime, 1000);
  EXPECT_TRUE(os.calls.All().empty());
}

}  // namespace
}  // namespace kel::march
