// The option groups react to any mouse button, on the mark or its label; the interval bar and
// its number.
#include "dialog_fixture.h"

namespace kel::dialog {
namespace {

// Which of the two widgets of an option a press lands on: the round mark or its text.
enum class Target { Mark, Label };

struct SelectorClick {
  MouseButton button;
  Target target;
};

// GoogleTest prints each parameter with this in test names and failure messages, as the button's
// enum number followed by "mark" or "label".
void PrintTo(const SelectorClick& each, std::ostream* out) {
  *out << static_cast<int>(each.button) << (each.target == Target::Mark ? " mark" : " label");
}

class SelectorClicks : public DialogTest, public ::testing::WithParamInterface<SelectorClick> {
 protected:
  // The mark and label arrays run in parallel, so the same index names one option either way.
  // Choosing by parameter makes every test below run once against the marks and once against the
  // labels.
  const forms::Control& Pick(const ControlArray<forms::Image>& marks,
                             const ControlArray<forms::Label>& labels, int index) {
    if (GetParam().target == Target::Mark) return marks(index);
    return labels(index);
  }
  // Per the expectations in this file, picture 1 of OptionMarks is the filled mark and picture 0
  // the empty one.
  bool Selected(const forms::Image& mark) { return mark.GetPicture() == Dialog().OptionMarks[1]; }
};

TEST_P(SelectorClicks, APressSelectsTheBackground) {
  SettingsDialog& dialog = Open();
  // Background option 1 stands for Colour and option 0 for Desktop.
  Press(Pick(dialog.BackgroundOptionMarks, dialog.BackgroundOptionLabels, 1), GetParam().button);
  EXPECT_EQ(dialog.Settings().BackKind, settings::BackgroundKind::Colour);
  EXPECT_TRUE(Selected(dialog.BackgroundOptionMarks(1)));
  EXPECT_FALSE(Selected(dialog.BackgroundOptionMarks(0)));
  // Selecting touches nothing else: no chooser opens.
  EXPECT_TRUE(os.calls.Of<call::ChooseColour>().empty());
  // The first press is released before the second one starts, so each press meets a fresh,
  // unpressed option.
  Release();
  Press(Pick(dialog.BackgroundOptionMarks, dialog.BackgroundOptionLabels, 0), GetParam().button);
  EXPECT_EQ(dialog.Settings().BackKind, settings::BackgroundKind::Desktop);
  EXPECT_TRUE(Selected(dialog.BackgroundOptionMarks(0)));
  EXPECT_FALSE(Selected(dialog.BackgroundOptionMarks(1)));
}

// The values follow the indexes, not the order on the screen (音楽CD stands on top).
TEST_P(SelectorClicks, APressSelectsTheMusicByIndex) {
  SettingsDialog& dialog = Open();
  // The order visits the options away from their screen order. The repeated 0 checks that pressing
  // the option already chosen keeps it chosen and leaves the marks as they are.
  for (const int index : {1, 2, 0, 0}) {
    Press(Pick(dialog.MusicOptionMarks, dialog.MusicOptionLabels, index), GetParam().button);
    EXPECT_EQ(settings::StoredNumber(dialog.Settings().BgmKind), index);
    // Exactly one mark must be filled: the one whose index was just pressed. Every other mark must
    // show the empty picture.
    for (const auto& [each, mark] : dialog.MusicOptionMarks.Elements()) {
      EXPECT_EQ(Selected(*mark), each == index) << index << " " << each;
    }
    Release();
  }
  EXPECT_TRUE(os.calls.Of<call::ChooseOpenFile>().empty());
}

// Three buttons times two targets make six runs of each test above.
INSTANTIATE_TEST_SUITE_P(EveryButton, SelectorClicks,
                         ::testing::Values(SelectorClick{MouseButton::Left, Target::Mark},
                                           SelectorClick{MouseButton::Right, Target::Mark},
                                           SelectorClick{MouseButton::Middle, Target::Mark},
                                           SelectorClick{MouseButton::Left, Target::Label},
                                           SelectorClick{MouseButton::Right, Target::Label},
                                           SelectorClick{MouseButton::Middle, Target::Label}));

// These stored settings open the dialog with both background marks blank. A single press on label
// 0 must then draw both marks again, filled on 0 and empty on 1.
TEST_F(DialogTest, APickAfterBlankMarksShowsBothAgain) {
  WriteSettings(SettingsBytes("2", "0", "75", "7", "0", ""));
  SettingsDialog& dialog = Open();
  Press(dialog.BackgroundOptionLabels(0), MouseButton::Left);
  EXPECT_EQ(dialog.BackgroundOptionMarks(0).GetPicture(), dialog.OptionMarks[1]);
  EXPECT_EQ(dialog.BackgroundOptionMarks(1).GetPicture(), dialog.OptionMarks[0]);
}

TEST_F(DialogTest, TheIntervalNumberFollowsEveryStepOfTheBar) {
  SettingsDialog& dialog = Open();
  const PixelRect bar = dialog.IntervalBar.AreaInForm();
  const PixelRect up = dialog.IntervalBar.UpArrow();
  const PixelRect down = dialog.IntervalBar.DownArrow();
  // Aims at the centre of an arrow in form coordinates: the bar's origin, plus the arrow's offset
  // inside the bar, plus half the arrow's size.
  const auto press = [&](const PixelRect& arrow) {
    const int x = bar.x + arrow.x + arrow.width / 2, y = bar.y + arrow.y + arrow.height / 2;
    Window().MouseDown(MouseButton::Left, 0, x, y);
    Window().MouseUp(MouseButton::Left, 0, x, y);
  };
  press(up);
  // Starting from 75, each arrow click moves one step: up gives 76, then down twice gives 74. The
  // caption is the value as text.
  EXPECT_EQ(dialog.IntervalBar.Value(), 76);
  EXPECT_EQ(dialog.IntervalValue.Caption(), "76");
  press(down);
  press(down);
  EXPECT_EQ(dialog.IntervalBar.Value(), 74);
  EXPECT_EQ(dialog.IntervalValue.Caption(), "74");
  // The ends hold.
  runtime->Dispatch([&] { dialog.IntervalBar.SetValue(150); });
  EXPECT_EQ(dialog.IntervalValue.Caption(), "150");
  press(up);
  EXPECT_EQ(dialog.IntervalBar.Value(), 150);
  runtime->Dispatch([&] { dialog.IntervalBar.SetValue(50); });
  press(down);
  EXPECT_EQ(dialog.IntervalValue.Caption(), "50");
}

}  // namespace
}  // namespace kel::dialog
