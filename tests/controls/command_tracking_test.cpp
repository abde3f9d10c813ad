// The button on a form: the host's events and the pointer poll drive its rules, as a person
// moving the mouse and pressing keys would.
#include "command_fixture.h"

namespace kel::controls {
namespace {

using S = ButtonState;

class CommandTrackingTest : public CommandTest {
 protected:
  // Checks four pixels along row 12 from the left edge and four down column 10 against each skin,
  // and the first full match wins. HighLightSelect is not a candidate.
  Skin Shows() {
    for (Skin skin :
         {Skin::Normal, Skin::HighLight, Skin::Pressed, Skin::Disable, Skin::Selected}) {
      const Picture picture = SkinFile(skin);
      bool same = true;
      for (int x = 0; x < 4 && same; ++x) same = Face(x, 12) == picture->At(x, 12);
      for (int y = 0; y < 4 && same; ++y) same = Face(10, y) == picture->At(10, y);
      if (same) return skin;
    }
    // Non-fatal, and returning Normal lets the caller's own checks still run.
    ADD_FAILURE() << "no skin";
    return Skin::Normal;
  }
};

// The caption label covers part of the face, so crossing onto it must not count as leaving.
// Leaving is noticed only by the poll, so the state changes at the next tick.
TEST_F(CommandTrackingTest, MovingFromTheFaceOntoTheCaptionNeitherLeavesNorEnters) {
  Open();
  Ready();
  PointAt(30, 2);
  ASSERT_EQ(button.State(), S::HighLight);
  PointAt(30, 10);  // over the caption's text
  Ticks(3);
  EXPECT_EQ(button.State(), S::HighLight);
  EXPECT_EQ(Shows(), Skin::HighLight);
  PointAt(30, 2);
  Ticks(1);
  EXPECT_EQ(button.State(), S::HighLight);
  PointAtScreen({150 + 150, 100 + 80});     // the dialog's background
  EXPECT_EQ(button.State(), S::HighLight);  // noticed at the next tick, not before
  Ticks(1);
  EXPECT_EQ(button.State(), S::Normal);
  EXPECT_EQ(Shows(), Skin::Normal);
}

// SetPointer moves the pointer without sending the form any event; 150 pixels right of the
// button's left edge is past its 64-pixel width, so only the poll can find the pointer gone.
TEST_F(CommandTrackingTest, ThePollGoesByWhereThePointerIsNotWhereTheLastEventSawIt) {
  Open();
  Ready();
  PointAt(30, 2);
  ASSERT_EQ(button.State(), S::HighLight);
  // Left with no event for the form, as over the window's frame: only the pointer's place tells.
  os.SetPointer(OnScreen(150, 20));
  Ticks(1);
  EXPECT_EQ(button.State(), S::Normal);
  EXPECT_EQ(Shows(), Skin::Normal);
}

// The window starts 20 pixels into the button and covers the pointer at 30, so the poll judges by
// what window lies under the pointer, not by coordinates alone.
TEST_F(CommandTrackingTest, AnotherProgramsWindowOverTheButtonCountsAsOffIt) {
  Open();
  Ready();
  PointAt(30, 2);
  os.AddForeignWindow("Notepad", {OnScreen(20, 0).x, OnScreen(0, 0).y, 200, 200});
  Ticks(1);
  EXPECT_EQ(button.State(), S::Normal);
}

// Two ways to be off: a point outside every window, and no pointer position at all. Each round
// hovers again first.
TEST_F(CommandTrackingTest, OffEveryWindowOrWithoutAPointerPositionCountsAsOff) {
  Open();
  Ready();
  for (const auto& away :
       std::vector<std::function<void()>>{[&] {
                                            PointAtScreen({1000, 700});
                                          },
                                          [&] { os.SetPointer(std::nullopt); }}) {
    PointAt(30, 2);
    ASSERT_EQ(button.State(), S::HighLight);
    away();
    Ticks(1);
    EXPECT_EQ(button.State(), S::Normal);
  }
}

// The press brings the focus, so the release clicks from HighLightSelect, and leaving ends in
// Selected.
TEST_F(CommandTrackingTest, AClickOnAnUnfocusedButtonRaisesClickOnce) {
  Open();
  Ready();
  PointAt(30, 2);
  Press();
  EXPECT_EQ(Shows(), Skin::Pressed);
  Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button.State(), S::HighLightSelect);
  PointAtScreen({150 + 150, 100 + 80});
  Ticks(1);
  EXPECT_EQ(button.State(), S::Selected);
  EXPECT_EQ(Shows(), Skin::Selected);
}

// Two ticks off the button let the poll drop the state to Selected; a release from Selected raises
// nothing, even back over the button.
TEST_F(CommandTrackingTest, APressDraggedOffForATickAndBackDoesNotClick) {
  Open();
  Ready();
  PointAt(30, 2);
  Press();
  PointAt(80, 2, 1);  // off the button, the left button held
  Ticks(2);
  PointAt(30, 2, 1);
  Release();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.State(), S::Selected);
  EXPECT_EQ(Shows(), Skin::Selected);
  PointAt(31, 2);
  EXPECT_EQ(button.State(), S::HighLightSelect);
}

// Key presses raise no Click; the focus alone leaves the button Selected.
TEST_F(CommandTrackingTest, TheKeyboardNeverClicks) {
  Open();
  Ready();
  button.SetFocus();
  for (int key : {0x20, 0x0D}) Window().Press(key);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.State(), S::Selected);
}

// The second button gives the focus somewhere to go, so the second key press takes it away and the
// face returns to Normal.
TEST_F(CommandTrackingTest, TabbingOnAndOffSelectsAndRestores) {
  Open();
  Ready();
  Command other(&form.ClientPanel, "Other");
  other.Move(100, 30, 64, 25);
  Window().Press(0x09);
  EXPECT_EQ(button.State(), S::Selected);
  EXPECT_EQ(Shows(), Skin::Selected);
  Window().Press(0x09);
  EXPECT_EQ(button.State(), S::Normal);
  EXPECT_EQ(Shows(), Skin::Normal);
}

// Without Initialize the poll never starts and the state stays Unset, while the face keeps the
// Normal skin from loading.
TEST_F(CommandTrackingTest, WithoutInitializeHoverNeverHighlightsAndNoLeaveIsSeen) {
  Open();
  button.LoadProperties(forms::PropertyBag());
  EXPECT_FALSE(button.Poll().Enabled());
  PointAt(30, 2);
  Ticks(3);
  EXPECT_EQ(button.State(), S::Unset);
  EXPECT_EQ(Shows(), Skin::Normal);
}

// A move onto the other button highlights it at once, but the first learns it was left only at its
// own tick.
TEST_F(CommandTrackingTest, EachButtonPollsForItselfAndADisabledOneStillTicks) {
  Open();
  Ready();
  Command other(&form.ClientPanel, "Other");
  other.Move(100, 30, 64, 25);
  other.LoadProperties(forms::PropertyBag());
  other.Initialize();
  PointAt(30, 2);
  PointAt(90, 2);  // onto the other button: no event tells the first one it has left
  EXPECT_EQ(button.State(), S::HighLight);
  EXPECT_EQ(other.State(), S::HighLight);
  Ticks(1);
  EXPECT_EQ(button.State(), S::Normal);
  EXPECT_EQ(other.State(), S::HighLight);

  // Disabling keeps the poll running but freezes the state; re-enabling does not reset it, and the
  // next tick then finds the pointer off.
  other.SetEnabledProperty(false);
  PointAt(30, 2);
  Ticks(1);
  EXPECT_TRUE(other.Poll().Enabled());
  EXPECT_EQ(other.State(), S::HighLight);  // frozen while disabled
  other.SetEnabledProperty(true);
  EXPECT_EQ(other.State(), S::HighLight);
  Ticks(1);
  EXPECT_EQ(other.State(), S::Normal);
}

// A resize repaints the resting face for the enabled flag, Normal or Disable, without touching the
// state.
TEST_F(CommandTrackingTest, AResizeRepaintsTheRestingFaceAndKeepsTheState) {
  Open();
  Ready();
  button.SetFocus();
  PointAt(30, 2);
  ASSERT_EQ(button.State(), S::HighLightSelect);
  button.Move(kLeft, kTop, 70, 25);
  EXPECT_EQ(button.State(), S::HighLightSelect);
  EXPECT_EQ(Shows(), Skin::Normal);
  button.SetEnabledProperty(false);
  button.Move(kLeft, kTop, 64, 25);
  EXPECT_EQ(Shows(), Skin::Disable);
  EXPECT_EQ(button.State(), S::HighLightSelect);
}

// Even disabled, a press still moves the focus to the button, yet no click follows and the state
// stays at the Normal left by Ready.
TEST_F(CommandTrackingTest, ADisabledButtonTakesTheFocusAndTheMouseAndIgnoresThem) {
  Open();
  Ready();
  button.SetEnabledProperty(false);
  PointAt(30, 2);
  Press();
  Release();
  Press(forms::MouseButton::Right);
  Release(forms::MouseButton::Right);
  EXPECT_EQ(form.ActiveControl(), &button);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.State(), S::Normal);
  EXPECT_EQ(Shows(), Skin::Disable);
}

}  // namespace
}  // namespace kel::controls
