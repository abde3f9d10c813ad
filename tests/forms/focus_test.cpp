// Focus, keys and the mouse: tab order, click-to-focus, capture, what events carry.
#include "forms/label.h"
#include "forms/user_control.h"
#include "forms_fixture.h"

namespace kel::forms::focus_test {
namespace {

constexpr int kTab = 0x09;
constexpr int kShift = platform::shift_mask::kShift, kCtrl = platform::shift_mask::kCtrl;

// Four buttons in a row on the panel, 30 x 20 each, their tab order not their order of making.
class FocusTest : public FormsTest {
 protected:
  // The buttons sit at x = 10, 50, 90 and 130, at y = 10. Watch records their events in `events`.
  // Tab order is C, A, D, B.
  FocusTest()
      : a(&form.ClientPanel, "A"),
        b(&form.ClientPanel, "B"),
        c(&form.ClientPanel, "C"),
        d(&form.ClientPanel, "D") {
    int x = 10;
    for (UserControl* button : {&a, &b, &c, &d}) {
      button->Move(x, 10, 30, 20);
      x += 40;
      Watch(*button);
    }
    c.TabIndex = 0;
    a.TabIndex = 1;
    d.TabIndex = 2;
    b.TabIndex = 3;
  }
  // Gives "none" when the form has no active control.
  std::string Focused() const {
    return form.ActiveControl() ? form.ActiveControl()->Name() : "none";
  }

  UserControl a, b, c, d;
};

TEST_F(FocusTest, TheFirstInTabOrderHasTheFocusAtOpenAndTabCyclesBothWays) {
  Open();
  EXPECT_TRUE(os.calls.Made(platform::headless::call::TakeKeyboard{form.hWnd()}));
  EXPECT_EQ(Focused(), "C");
  std::string order;
  // Tab from C walks A, D, B, then wraps to C and A. Shift+Tab walks the same cycle backwards.
  for (int i = 0; i < 5; ++i) {
    Window().Press(kTab);
    order += Focused();
  }
  EXPECT_EQ(order, "ADBCA");
  order.clear();
  for (int i = 0; i < 5; ++i) {
    Window().Press(kTab, kShift);
    order += Focused();
  }
  EXPECT_EQ(order, "CBDAC");
}

TEST_F(FocusTest, TabPassesOverControlsWithoutTabStopDisabledOrHidden) {
  a.TabStop = false;
  d.SetEnabled(false);
  Open();
  std::string order;
  for (int i = 0; i < 3; ++i) {
    Window().Press(kTab);
    order += Focused();
  }
  // With A off the tab stops and D disabled, only C and B take turns. Once B is hidden, Tab from B
  // lands on C.
  EXPECT_EQ(order, "BCB");
  b.SetVisible(false);
  Window().Press(kTab);
  EXPECT_EQ(Focused(), "C");
}

TEST_F(FocusTest, GotAndLostFocusRunAndKeysGoToTheFocusedControl) {
  Open();
  events.clear();
  Window().Press(kTab);
  Window().Press('K');
  // The old control loses focus before the new one gets it. The key then goes to the newly focused
  // A, as code 75 for 'K'.
  EXPECT_EQ(events, (std::vector<std::string>{"C:LostFocus", "A:GotFocus", "A:KeyDown 75"}));
}

TEST_F(FocusTest, AClickFocusesBeforeMouseDownAndEventsCarryButtonShiftAndPosition) {
  Open();
  events.clear();
  Window().MouseDown(platform::MouseButton::Right, kCtrl, 130 + 3, 10 + 4);  // in D
  Window().MouseUp(platform::MouseButton::Right, kCtrl, 130 + 5, 10 + 6);
  // Focus moves before MouseDown, and Click follows MouseUp. The events carry button 2 for Right,
  // shift 2 for Ctrl, and positions relative to D: 133 - 130 = 3 and 14 - 10 = 4.
  EXPECT_EQ(events, (std::vector<std::string>{"C:LostFocus", "D:GotFocus", "D:MouseDown 2 2 3,4",
                                              "D:MouseUp 2 2 5,6", "D:Click"}));
}

TEST_F(FocusTest, TheControlThatTookThePressGetsTheReleaseWherever) {
  Open();
  events.clear();
  Window().MouseDown(platform::MouseButton::Left, 0, 10 + 5, 10 + 5);  // in A
  Window().MouseMove(1, 0, 150, 100);                                  // far outside it
  Window().MouseUp(platform::MouseButton::Left, kShift, 150, 100);
  // A keeps the mouse after its press. It gets MouseExit when the pointer leaves and the release
  // at A-relative (140, 90), with Shift as 1. Released outside A, there is no Click.
  EXPECT_EQ(events, (std::vector<std::string>{"C:LostFocus", "A:GotFocus", "A:MouseDown 1 0 5,5",
                                              "A:MouseExit", "A:MouseUp 1 1 140,90"}));
}

TEST_F(FocusTest, ADisabledControlTakesNeitherTheFocusNorTheMouse) {
  b.SetEnabled(false);
  Open();
  events.clear();
  // The click lands in B, which spans x 50 to 80.
  Window().Click(50 + 5, 15);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Focused(), "C");
}

TEST_F(FocusTest, AUserControlsLabelHandsItsMouseEventsToTheControl) {
  Label caption(&a, "LblMsg");
  caption.Move(0, 4, 30, 13);
  caption.SetBackStyle(0);
  Open();
  events.clear();
  // The click hits the transparent label inside A. The events come from A, at A-relative (15, 8),
  // and the label shares A's window handle.
  Window().Click(10 + 15, 10 + 8);
  EXPECT_EQ(events, (std::vector<std::string>{"C:LostFocus", "A:GotFocus", "A:MouseDown 1 0 15,8",
                                              "A:MouseUp 1 0 15,8", "A:Click"}));
  EXPECT_EQ(caption.hWnd(), a.hWnd());
}

}  // namespace
}  // namespace kel::forms::focus_test
