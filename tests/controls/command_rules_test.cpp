// The skinned button's rules as a table of single inputs, then the sequences a person makes.
#include "controls/command_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kel::controls {
namespace {

using S = ButtonState;

// One value per call the tests make on CommandRules; Initialize stands for StartTracking.
enum class Input {
  Move,
  LeftDown,
  RightDown,
  LeftUp,
  RightUp,
  MiddleUp,
  GotFocus,
  LostFocus,
  PointerLeft,
  Initialize
};

// Replaces the rules' two outputs, painting a face and raising Click, with records. Tests can then
// see every face drawn, in order, and the click count without any window.
class RecordingButton : public CommandRules {
 public:
  std::vector<Skin> painted;
  int clicks = 0;

  // Left, right and middle buttons reach the rules as 1, 2 and 4.
  void Send(Input input) {
    switch (input) {
      case Input::Move:
        OnMouseMove();
        break;
      case Input::LeftDown:
        OnMouseDown(1);
        break;
      case Input::RightDown:
        OnMouseDown(2);
        break;
      case Input::LeftUp:
        OnMouseUp(1);
        break;
      case Input::RightUp:
        OnMouseUp(2);
        break;
      case Input::MiddleUp:
        OnMouseUp(4);
        break;
      case Input::GotFocus:
        OnGotFocus();
        break;
      case Input::LostFocus:
        OnLostFocus();
        break;
      case Input::PointerLeft:
        OnPointerLeft();
        break;
      case Input::Initialize:
        StartTracking();
        break;
    }
  }

 protected:
  void DrawFace(Skin skin) override { painted.push_back(skin); }
  void RaiseClick() override { ++clicks; }
};

// Starting state, held flag and enabled flag, one input, and what must follow: state, held flag,
// the exact list of faces painted, and whether Click was raised.
struct Transition {
  S state;
  bool held;
  bool enabled;
  Input input;
  S expectedState;
  bool expectedHeld;
  std::vector<Skin> expectedPaint;
  bool expectedClick;
};

class OneInput : public testing::TestWithParam<Transition> {};

// The public fields are set directly, so any starting combination can be tried without the inputs
// that would normally lead there.
TEST_P(OneInput, MovesStatePaintsAndClicksAsTheRulesSay) {
  const Transition& t = GetParam();
  RecordingButton button;
  button.State = t.state;
  button.ButtonHeld = t.held;
  button.EnabledFlag = t.enabled;

  button.Send(t.input);

  EXPECT_EQ(button.State, t.expectedState);
  EXPECT_EQ(button.ButtonHeld, t.expectedHeld);
  EXPECT_EQ(button.painted, t.expectedPaint);
  EXPECT_EQ(button.clicks, t.expectedClick ? 1 : 0);
}

using K = Skin;
// Unset ignores moves and the poll until Initialize, which sets Normal without painting, even when
// disabled. A left release clicks only if held and not Selected; from HighLight it paints Normal
// rather than HighLight. A right or middle release clicks without any press unless Selected.
// Gaining focus while highlighted paints Pressed. Losing focus repaints only when leaving a state
// other than Normal. The poll turns HighLightSelect into Selected and keeps the button held.
INSTANTIATE_TEST_SUITE_P(
    Rules, OneInput,
    testing::Values(
        // Hover.
        Transition{S::Normal, false, true, Input::Move, S::HighLight, false, {K::HighLight}, false},
        Transition{S::Selected,
                   false,
                   true,
                   Input::Move,
                   S::HighLightSelect,
                   false,
                   {K::HighLightSelect},
                   false},
        Transition{S::Selected, true, true, Input::Move, S::Selected, true, {}, false},
        Transition{S::HighLight, false, true, Input::Move, S::HighLight, false, {}, false},
        Transition{S::Unset, false, true, Input::Move, S::Unset, false, {}, false},
        // Presses: only the left button presses, and the state stays.
        Transition{
            S::HighLight, false, true, Input::LeftDown, S::HighLight, true, {K::Pressed}, false},
        Transition{S::HighLight, false, true, Input::RightDown, S::HighLight, false, {}, false},
        // Releases.
        Transition{S::HighLight, true, true, Input::LeftUp, S::HighLight, false, {K::Normal}, true},
        Transition{S::HighLightSelect,
                   true,
                   true,
                   Input::LeftUp,
                   S::HighLightSelect,
                   false,
                   {K::HighLightSelect},
                   true},
        Transition{S::Selected, true, true, Input::LeftUp, S::Selected, false, {}, false},
        Transition{S::Normal, false, true, Input::RightUp, S::Normal, false, {}, true},
        Transition{S::HighLight, false, true, Input::MiddleUp, S::HighLight, false, {}, true},
        Transition{S::Selected, false, true, Input::RightUp, S::Selected, false, {}, false},
        Transition{S::Unset, false, true, Input::LeftUp, S::Unset, false, {}, true},
        // Focus.
        Transition{
            S::Normal, false, true, Input::GotFocus, S::Selected, false, {K::Selected}, false},
        Transition{S::HighLight,
                   false,
                   true,
                   Input::GotFocus,
                   S::HighLightSelect,
                   false,
                   {K::Pressed},
                   false},
        Transition{
            S::Unset, false, true, Input::GotFocus, S::Selected, false, {K::Selected}, false},
        Transition{S::HighLightSelect,
                   false,
                   true,
                   Input::LostFocus,
                   S::Normal,
                   false,
                   {K::Normal},
                   false},
        Transition{S::Normal, false, true, Input::LostFocus, S::Normal, false, {}, false},
        Transition{S::Unset, false, true, Input::LostFocus, S::Normal, false, {K::Normal}, false},
        // The poll.
        Transition{
            S::HighLight, false, true, Input::PointerLeft, S::Normal, false, {K::Normal}, false},
        Transition{S::HighLightSelect,
                   true,
                   true,
                   Input::PointerLeft,
                   S::Selected,
                   true,
                   {K::Selected},
                   false},
        Transition{S::Selected, false, true, Input::PointerLeft, S::Selected, false, {}, false},
        Transition{S::Unset, false, true, Input::PointerLeft, S::Unset, false, {}, false},
        // Initialize never paints.
        Transition{S::HighLightSelect, false, true, Input::Initialize, S::Normal, false, {}, false},
        Transition{S::Unset, false, false, Input::Initialize, S::Normal, false, {}, false},
        // A disabled button ignores every input.
        Transition{S::Normal, false, false, Input::Move, S::Normal, false, {}, false},
        Transition{S::HighLight, false, false, Input::LeftDown, S::HighLight, false, {}, false},
        Transition{S::HighLight, true, false, Input::LeftUp, S::HighLight, true, {}, false},
        Transition{S::Normal, false, false, Input::RightUp, S::Normal, false, {}, false},
        Transition{S::Normal, false, false, Input::GotFocus, S::Normal, false, {}, false},
        Transition{S::Selected, false, false, Input::LostFocus, S::Selected, false, {}, false},
        Transition{S::HighLightSelect,
                   false,
                   false,
                   Input::PointerLeft,
                   S::HighLightSelect,
                   false,
                   {},
                   false}));

// A named start state and a list of inputs, with the final state, every face painted in order and
// the total number of clicks.
struct Sequence {
  std::string name;
  S start;
  std::vector<Input> inputs;
  S expectedState;
  std::vector<Skin> expectedPaint;
  int expectedClicks;
};

class Sequences : public testing::TestWithParam<Sequence> {};

TEST_P(Sequences, EndAsAPersonWouldExpect) {
  const Sequence& s = GetParam();
  RecordingButton button;
  // Always enabled, so no sequence meets the disabled rule.
  button.EnabledFlag = true;
  button.State = s.start;
  for (Input input : s.inputs) button.Send(input);
  EXPECT_EQ(button.State, s.expectedState);
  EXPECT_EQ(button.painted, s.expectedPaint);
  EXPECT_EQ(button.clicks, s.expectedClicks);
}

// Drag off and back: the press paints Pressed, the poll drops to Selected, the move while held
// does nothing, the release clicks nothing because the state is Selected, and only the last move
// paints HighLightSelect. The click sequence paints Pressed twice, once on focus while highlighted
// and once on the press.
INSTANTIATE_TEST_SUITE_P(
    People, Sequences,
    testing::Values(
        // Hover, press (the press brings the focus first), release, move away.
        Sequence{"ClickOnAnUnfocusedButton",
                 S::Normal,
                 {Input::Move, Input::GotFocus, Input::LeftDown, Input::LeftUp, Input::PointerLeft},
                 S::Selected,
                 {K::HighLight, K::Pressed, K::Pressed, K::HighLightSelect, K::Selected},
                 1},
        // Dragged off for longer than a poll tick and brought back: cancelled.
        Sequence{"PressDraggedOffAndBack",
                 S::HighLightSelect,
                 {Input::LeftDown, Input::PointerLeft, Input::Move, Input::LeftUp, Input::Move},
                 S::HighLightSelect,
                 {K::Pressed, K::Selected, K::HighLightSelect},
                 0},
        // Released outside before the poll noticed: still a click.
        Sequence{"ReleasedOutsideWithinOneTick",
                 S::HighLightSelect,
                 {Input::LeftDown, Input::LeftUp, Input::PointerLeft},
                 S::Selected,
                 {K::Pressed, K::HighLightSelect, K::Selected},
                 1},
        Sequence{"TabOnAndOff",
                 S::Normal,
                 {Input::GotFocus, Input::LostFocus},
                 S::Normal,
                 {K::Selected, K::Normal},
                 0},
        Sequence{"HoverBeforeInitializeThenAfter",
                 S::Unset,
                 {Input::Move, Input::PointerLeft, Input::Initialize, Input::Move},
                 S::HighLight,
                 {K::HighLight},
                 0}),
    [](const testing::TestParamInfo<Sequence>& paramInfo) { return paramInfo.param.name; });

}  // namespace
}  // namespace kel::controls
