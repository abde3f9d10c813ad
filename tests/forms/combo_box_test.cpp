/*
 * Exercises ComboBox as the dialog's track box. It covers focus and a whole-text selection at
 * open, typing, and editing keys whose caret counts characters. It also covers the drop-down list,
 * opened by F4, Alt+Down or the button, and closed by picking or dismissing. The fixture builds
 * the box on the form's client panel before Open and counts its Change and Click callbacks. Each
 * test drives the headless window with presses, typing and clicks, then reads back text, selection
 * and list state.
 */
#include "forms/combo_box.h"

#include "forms/scroll_bar.h"
#include "forms_fixture.h"

namespace kel::forms {
namespace {

// Virtual key codes. Right arrow (0x27) is written inline in the cases.
constexpr int kBackspace = 0x08, kEnter = 0x0D, kEscape = 0x1B, kEnd = 0x23, kHome = 0x24;
constexpr int kLeft = 0x25, kDown = 0x28, kDelete = 0x2E, kF4 = 0x73;
constexpr int kShift = platform::shift_mask::kShift, kAlt = platform::shift_mask::kAlt;

// The dialog's track box: 41 x 20 at (120, 32), first in tab order.
class ComboBoxTest : public FormsTest {
 protected:
  ComboBoxTest() : combo(&form.ClientPanel, "BGM_Repeat") {
    combo.Move(120, 32, 41, 20);
    combo.Change = [this] { ++changes; };
    combo.Click = [this] { ++clicks; };
  }
  // Adds items "1" to "count", so item index i holds the text of i + 1; index 10 is "11".
  void Fill(int count) {
    for (int i = 1; i <= count; ++i) combo.AddItem(std::to_string(i));
  }
  void Type(std::string_view text) { Window().Type(text); }

  ComboBox combo;
  int changes = 0;
  int clicks = 0;
};

TEST_F(ComboBoxTest, HasTheFocusAtOpenWithEverythingSelectedAndTypingReplacesIt) {
  combo.SetText("12");
  Open();
  EXPECT_TRUE(combo.HasFocus());
  EXPECT_EQ(combo.SelText(), "12");
  // Resets the counter so that only changes caused by typing are counted.
  changes = 0;
  Type("7");
  EXPECT_EQ(combo.Text(), "7");
  Type("\x08");  // control characters are not text
  Type("５");    // any text the port delivers
  EXPECT_EQ(combo.Text(), "7５");
  // Two changes happen: "7" replacing the selected "12", and "５" appended. The backspace character
  // that came as typed text changes nothing.
  EXPECT_EQ(changes, 2);
}

// One editing case: the key presses to make, then the expected text and selection.
struct Editing {
  const char* what;
  std::vector<std::pair<int, int>> keys;  // key code and shift state
  std::string text;
  std::size_t selStart;
  std::size_t selLength;
};

void PrintTo(const Editing& editing, std::ostream* out) {
  *out << editing.what;
}

class ComboBoxEditing : public ComboBoxTest, public ::testing::WithParamInterface<Editing> {};

TEST_P(ComboBoxEditing, KeysMoveTheCaretAndRemoveText) {
  // SelStart and SelLength count bytes while the caret steps by characters. 曲 takes three bytes,
  // so End then Backspace leaves the caret at 1 + 3 + 1 = 5. Home then two Shift+Right select
  // "a曲", a length of 4.
  combo.SetText("a曲bc");  // the caret moves by characters, not bytes
  Open();
  for (const auto& [key, shift] : GetParam().keys) Window().Press(key, shift);
  EXPECT_EQ(combo.Text(), GetParam().text);
  EXPECT_EQ(combo.SelStart(), GetParam().selStart);
  EXPECT_EQ(combo.SelLength(), GetParam().selLength);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ComboBoxEditing,
    ::testing::Values(
        Editing{"Backspace removes the selection", {{kBackspace, 0}}, "", 0, 0},
        Editing{"End, Backspace", {{kEnd, 0}, {kBackspace, 0}}, "a曲b", 5, 0},
        Editing{"Home, Delete", {{kHome, 0}, {kDelete, 0}}, "曲bc", 0, 0},
        Editing{"Left collapses to the start", {{kLeft, 0}}, "a曲bc", 0, 0},
        Editing{
            "Home, Shift+Right twice", {{kHome, 0}, {0x27, kShift}, {0x27, kShift}}, "a曲bc", 0, 4},
        Editing{"End, Left, Backspace over a wide character",
                {{kEnd, 0}, {kLeft, 0}, {kLeft, 0}, {kBackspace, 0}},
                "abc",
                1,
                0}));

TEST_F(ComboBoxTest, TheListOpensWithF4AndAltDownShowsEightRowsAndPicks) {
  Fill(12);
  combo.SetText("3");
  Open();
  Window().Press(kF4);
  ASSERT_TRUE(combo.DroppedDown());
  const ComboList* list = combo.OpenedList();
  // With 12 items the list shows 8 rows and a scroll bar. It opens right below the box, at y = 32
  // + 20 = 52, with the box's x and width, and is 8 rows of kLine plus 2 pixels high.
  EXPECT_EQ(list->Rows(), 8);
  EXPECT_NE(list->ScrollBar(), nullptr);
  EXPECT_EQ(list->Area(), (PixelRect{120, 52, 41, 8 * kLine + 2}));
  Window().Press(kEscape);
  EXPECT_FALSE(combo.DroppedDown());

  Window().Press(kDown, kAlt);
  ASSERT_TRUE(combo.DroppedDown());
  for (int i = 0; i < 10; ++i) Window().Press(kDown);
  EXPECT_EQ(combo.OpenedList()->Highlighted(), 10);
  // With 8 rows visible, keeping row 10 in view needs a top row of at least 10 - 8 + 1 = 3.
  EXPECT_EQ(combo.OpenedList()->TopRow(), 3);  // the highlighted row stays in view
  Window().Press(kEnter);
  EXPECT_FALSE(combo.DroppedDown());
  EXPECT_EQ(combo.Text(), "11");
  EXPECT_EQ(combo.ListIndex(), 10);
  EXPECT_EQ(combo.SelText(), "11");
  // Only the Enter pick fires Click; closing with Escape did not.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ComboBoxTest, TheButtonOpensTheListAClickPicksAndAClickOutsideCloses) {
  Fill(3);
  Open();
  const PixelRect button = combo.DropButton();
  // DropButton is relative to the box, so adding the box's origin (120, 32) turns it into form
  // coordinates; the + 2 lands inside the button.
  Window().Click(120 + button.x + 2, 32 + button.y + 2);
  ASSERT_TRUE(combo.DroppedDown());
  EXPECT_EQ(combo.OpenedList()->Rows(), 3);
  EXPECT_EQ(combo.OpenedList()->ScrollBar(), nullptr);
  // The list is drawn over the panel below the box.
  EXPECT_EQ(At(125, 52), 0x000000u);        // its frame
  // The list's top at 52, plus its 1-pixel frame, plus one row of kLine, plus 3 pixels, lands
  // inside the second row.
  Window().Click(125, 52 + 1 + kLine + 3);  // the second row
  EXPECT_FALSE(combo.DroppedDown());
  EXPECT_EQ(combo.Text(), "2");
  EXPECT_EQ(At(125, 60), 0xC0C0C0u);  // the panel shows again

  Window().Click(120 + button.x + 2, 32 + button.y + 2);
  ASSERT_TRUE(combo.DroppedDown());
  // A click outside the list closes it without changing the text or firing Click.
  Window().Click(5, 5);
  EXPECT_FALSE(combo.DroppedDown());
  EXPECT_EQ(combo.Text(), "2");
  EXPECT_EQ(clicks, 1);
}

TEST_F(ComboBoxTest, AClickInTheFieldPutsTheCaretAtTheNearestCharacter) {
  combo.Move(120, 32, 81, 20);  // wide enough that the text does not slide
  combo.SetText("1234");
  Open();
  // The x aims 2 pixels past the end of the second half-width character cell; the nearest boundary
  // is after that character, so the caret lands at 2.
  Window().Click(120 + 2 + 2 + 2 * kHalf + 2, 40);  // just past the second character
  EXPECT_EQ(combo.Caret(), 2u);
  EXPECT_EQ(combo.SelLength(), 0u);
  // A Shift-click at the end of the fourth character extends the selection from the caret at 2 to
  // 4.
  Window().Click(120 + 2 + 2 + 4 * kHalf, 40, kShift);
  EXPECT_EQ(combo.SelText(), "34");
}

}  // namespace
}  // namespace kel::forms
