// The option groups react to any mouse button, on the mark or its label; the interval bar and
// its number.
#include "dialog_fixture.h"

namespace kel::dialog {
namespace {

enum class Target { Mark, Label };

struct SelectorClick {
  MouseButton button;
  Target target;
};

void PrintTo(const SelectorClick& each, std::ostream* out) {
  *out << static_cast<int>(each.button) << (each.target == Target::Mark ? " mark" : " label");
}

class SelectorClicks : public DialogTest, public ::testing::WithParamInterface<SelectorClick> {
 protected:
  const forms::Control& Pick(const ControlArray<forms::Image>& marks,
                             const ControlArray<forms::Label>& labels, int index) {
    if (GetParam().target == Target::Mark) return marks(index);
    return labels(index);
  }
  bool Selected(const forms::Image& mark) { return mark.GetPicture() == Dialog().Img_Opt[1]; }
};

TEST_P(SelectorClicks, APressSelectsTheBackground) {
  Vostrel_P& dialog = Open();
  Press(Pick(dialog.Img_Back, dialog.lbl_Back, 1), GetParam().button);
  EXPECT_EQ(dialog.Settings().BackKind, 1);
  EXPECT_TRUE(Selected(dialog.Img_Back(1)));
  EXPECT_FALSE(Selected(dialog.Img_Back(0)));
  // Selecting touches nothing else: no chooser opens.
  EXPECT_TRUE(os.calls.Of<call::ChooseColour>().empty());
  Release();
  Press(Pick(dialog.Img_Back, dialog.lbl_Back, 0), GetParam().button);
  EXPECT_EQ(dialog.Settings().BackKind, 0);
  EXPECT_TRUE(Selected(dialog.Img_Back(0)));
  EXPECT_FALSE(Selected(dialog.Img_Back(1)));
}

// The values follow the indexes, not the order on the screen (音楽CD stands on top).
TEST_P(SelectorClicks, APressSelectsTheMusicByIndex) {
  Vostrel_P& dialog = Open();
  for (const int index : {1, 2, 0, 0}) {
    Press(Pick(dialog.Img_BGM, dialog.lbl_BGM, index), GetParam().button);
    EXPECT_EQ(dialog.Settings().BgmKind, index);
    for (const auto& [each, mark] : dialog.Img_BGM.Elements()) {
      EXPECT_EQ(Selected(*mark), each == index) << index << " " << each;
    }
    Release();
  }
  EXPECT_TRUE(os.calls.Of<call::ChooseOpenFile>().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryButton, SelectorClicks,
                         ::testing::Values(SelectorClick{MouseButton::Left, Target::Mark},
                                           SelectorClick{MouseButton::Right, Target::Mark},
                                           SelectorClick{MouseButton::Middle, Target::Mark},
                                           SelectorClick{MouseButton::Left, Target::Label},
                                           SelectorClick{MouseButton::Right, Target::Label},
                                           SelectorClick{MouseButton::Middle, Target::Label}));

TEST_F(DialogTest, APickAfterBlankMarksShowsBothAgain) {
  WriteSettings(SettingsBytes("2", "0", "75", "7", "0", ""));
  Vostrel_P& dialog = Open();
  Press(dialog.lbl_Back(0), MouseButton::Left);
  EXPECT_EQ(dialog.Img_Back(0).GetPicture(), dialog.Img_Opt[1]);
  EXPECT_EQ(dialog.Img_Back(1).GetPicture(), dialog.Img_Opt[0]);
}

TEST_F(DialogTest, TheIntervalNumberFollowsEveryStepOfTheBar) {
  Vostrel_P& dialog = Open();
  const PixelRect bar = dialog.VS_Kankaku.AreaInForm();
  const PixelRect up = dialog.VS_Kankaku.UpArrow();
  const PixelRect down = dialog.VS_Kankaku.DownArrow();
  const auto press = [&](const PixelRect& arrow) {
    const int x = bar.x + arrow.x + arrow.width / 2, y = bar.y + arrow.y + arrow.height / 2;
    Window().MouseDown(MouseButton::Left, 0, x, y);
    Window().MouseUp(MouseButton::Left, 0, x, y);
  };
  press(up);
  EXPECT_EQ(dialog.VS_Kankaku.Value(), 76);
  EXPECT_EQ(dialog.lbl_Kankaku.Caption(), "76");
  press(down);
  press(down);
  EXPECT_EQ(dialog.VS_Kankaku.Value(), 74);
  EXPECT_EQ(dialog.lbl_Kankaku.Caption(), "74");
  // The ends hold.
  runtime->Dispatch([&] { dialog.VS_Kankaku.SetValue(150); });
  EXPECT_EQ(dialog.lbl_Kankaku.Caption(), "150");
  press(up);
  EXPECT_EQ(dialog.VS_Kankaku.Value(), 150);
  runtime->Dispatch([&] { dialog.VS_Kankaku.SetValue(50); });
  press(down);
  EXPECT_EQ(dialog.lbl_Kankaku.Caption(), "50");
}

}  // namespace
}  // namespace kel::dialog
