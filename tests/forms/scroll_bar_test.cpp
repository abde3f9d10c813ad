/*
 * Drives a vertical scroll bar through mouse presses, drags, keys and direct value sets, and
 * records the value at each Change. With Min 50, Max 150, SmallChange 1 and LargeChange 10, the
 * thumb top moves over rows 17 to 66, which are 49 pixels for a range of 100. The parameterised
 * cases show that Change fires only when the value really changes.
 */
#include "forms/scroll_bar.h"

#include "classic_rules/failure.h"
#include "forms_fixture.h"

namespace kel::forms::scroll_bar_test {
namespace {

constexpr int kUp = 0x26, kDown = 0x28, kPageDown = 0x22, kHome = 0x24, kEnd = 0x23;

// A bar 17 x 100 at (20, 10): arrows 17 high, a track of 66 with a 17-pixel thumb.
class ScrollBarTest : public FormsTest {
 public:
  ScrollBarTest() : bar(&form.ClientPanel, "VS") {
    bar.Move(20, 10, 17, 100);
    bar.SetMin(50);
    bar.SetMax(150);
    bar.SetSmallChange(1);
    bar.SetLargeChange(10);
    bar.SetValue(50);
    bar.Change = [this] { changes.push_back(bar.Value()); };
  }

  // Coordinates are relative to the bar; adding its place (20, 10) turns them into window
  // coordinates.
  void Press(int x, int y) { Window().MouseDown(platform::MouseButton::Left, 0, 20 + x, 10 + y); }
  void Release(int x, int y) { Window().MouseUp(platform::MouseButton::Left, 0, 20 + x, 10 + y); }
  void ClickAt(int x, int y) {
    Press(x, y);
    Release(x, y);
  }

  VScrollBar bar;
  std::vector<int> changes;
};

struct Action {
  const char* what;
  int startValue;
  std::function<void(ScrollBarTest&)> act;
  std::vector<int> changes;  // the value at each Change
};

void PrintTo(const Action& action, std::ostream* out) {
  *out << action.what;
}

class ScrollBarActions : public ScrollBarTest, public ::testing::WithParamInterface<Action> {};

TEST_P(ScrollBarActions, ChangeRunsOnEveryChangeOfTheValue) {
  Open();
  bar.SetValue(GetParam().startValue);
  changes.clear();
  GetParam().act(*this);
  EXPECT_EQ(changes, GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(
    ClicksKeysAndRange, ScrollBarActions,
    ::testing::Values(
        Action{"down arrow", 50, [](ScrollBarTest& bar) { bar.ClickAt(8, 95); }, {51}},
        Action{"up arrow at the top", 50, [](ScrollBarTest& bar) { bar.ClickAt(8, 5); }, {}},
        Action{"up arrow", 70, [](ScrollBarTest& bar) { bar.ClickAt(8, 5); }, {69}},
        Action{"down arrow held: repeats after a delay",
               148,
               [](ScrollBarTest& bar) {
                 // The press steps to 149, and a repeat within the 500 ms reaches 150. Further
                 // repeats at Max change nothing, so they raise no Change.
                 bar.Press(8, 95);
                 bar.os.Advance(bar.runtime, 500);
                 bar.Release(8, 95);
               },
               {149, 150}},
        Action{"track below the thumb pages",
               50,
               [](ScrollBarTest& bar) { bar.ClickAt(8, 70); },
               {60}},
        Action{"track above the thumb pages",
               150,
               [](ScrollBarTest& bar) { bar.ClickAt(8, 20); },
               {140}},
        Action{"thumb dragged to the bottom",
               50,
               [](ScrollBarTest& bar) {
                 // The thumb spans rows 17 to 34 at value 50, so y 20 grabs it 3 rows below its
                 // top. The move to bar y 44 puts the top at 41: 24 of 49 pixels, about 49 of the
                 // range, giving 99. Past the end, the value is held at 150.
                 bar.Press(8, 20);
                 bar.Window().MouseMove(1, 0, 28, 10 + 44);
                 bar.Window().MouseMove(1, 0, 28, 10 + 200);  // held past the end
                 bar.Release(8, 200);
               },
               {99, 150}},
        Action{"keys while focused",
               60,
               [](ScrollBarTest& bar) {
                 bar.bar.SetFocus();
                 // The Down after End finds the value at Max, so it adds no Change.
                 for (int key : {kDown, kUp, kUp, kPageDown, kEnd, kDown, kHome})
                   bar.Window().Press(key);
               },
               {61, 60, 59, 69, 150, 50}},
        Action{"a value out of range fails and keeps the value",
               70,
               [](ScrollBarTest& bar) {
                 EXPECT_THROW(bar.bar.SetValue(151), classic_rules::Failure);
                 EXPECT_THROW(bar.bar.SetValue(49), classic_rules::Failure);
                 EXPECT_EQ(bar.bar.Value(), 70);
                 // Setting the current value again raises no Change; only the move to 150 is
                 // recorded.
                 bar.bar.SetValue(70);
                 bar.bar.SetValue(150);
               },
               {150}}));

TEST_F(ScrollBarTest, PaintsArrowsTrackAndThumbInTheClassicLook) {
  Open();
  // At Min the thumb sits right below the 17-pixel up arrow.
  EXPECT_EQ(bar.Thumb(), (PixelRect{0, 17, 17, 17}));
  EXPECT_EQ(At(20 + 8, 10 + 8), 0x000000u);       // the up arrow's tip row
  EXPECT_EQ(At(20 + 5, 10 + 17 + 5), 0xD4D0C8u);  // the thumb's face
  const Pixel track = At(20 + 8, 10 + 60), next = At(20 + 9, 10 + 60);
  EXPECT_NE(track, next);  // dithered
  bar.SetValue(150);
  EXPECT_EQ(bar.Thumb(), (PixelRect{0, 66, 17, 17}));
  EXPECT_EQ(At(20 + 5, 10 + 66 + 5), 0xD4D0C8u);
}

TEST_F(ScrollBarTest, ABarTooShortForAThumbStillSteps) {
  // At 29 pixels high there is no room for a thumb. y 25 is on the increasing side, and each click
  // adds SmallChange, so two clicks go from 50 to 52.
  bar.Move(20, 10, 21, 29);
  Open();
  EXPECT_TRUE(bar.Thumb().Empty());
  ClickAt(10, 25);
  ClickAt(10, 25);
  EXPECT_EQ(bar.Value(), 52);
}

}  // namespace
}  // namespace kel::forms::scroll_bar_test
