// The control under the pointer, from the pointer's position and the window under it.
#include "forms/label.h"
#include "forms/user_control.h"
#include "forms_fixture.h"

namespace kel::forms {
namespace {

// The form's window is at (150, 100) on the screen; a button at (20, 30), 60 x 25, with a
// caption label, and a label beside it.
class PointerTest : public FormsTest {
 protected:
  PointerTest()
      : button(&form.ClientPanel, "Cmd"),
        caption(&button, "LblMsg"),
        label(&form.ClientPanel, "lbl") {
    button.Move(20, 30, 60, 25);
    caption.Move(0, 6, 60, 13);
    label.Move(100, 30, 50, 13);
    Watch(button);
  }
  platform::PixelPoint Screen(int x, int y) const { return {150 + x, 100 + y}; }
  std::string Under() {
    const Control* control = runtime.ControlUnderPointer();
    return control ? control->Name() : "none";
  }

  UserControl button;
  Label caption;
  Label label;
};

TEST_F(PointerTest, TheWindowUnderThePointerNamesTheControlTheFormOrAnotherProgram) {
  Open();
  struct Case {
    platform::PixelPoint point;
    std::string under;
    platform::NativeHandle window;
  };
  const platform::NativeHandle other = os.AddForeignWindow("Editor", {600, 0, 200, 200});
  for (const Case& c : {Case{Screen(30, 35), "Cmd", button.hWnd()},
                        Case{Screen(30, 40), "LblMsg", button.hWnd()},  // the caption is part of it
                        Case{Screen(110, 35), "lbl", form.ClientPanel.hWnd()},
                        Case{Screen(5, 5), "Pic_C", form.ClientPanel.hWnd()},
                        Case{{650, 50}, "none", other}, Case{{900, 700}, "none", 0}}) {
    os.MovePointer(c.point);
    EXPECT_EQ(Under(), c.under) << c.point.x << "," << c.point.y;
    EXPECT_EQ(runtime.WindowFromPoint(c.point), c.window) << c.point.x << "," << c.point.y;
  }
  EXPECT_NE(button.hWnd(), form.hWnd());
  EXPECT_NE(form.ClientPanel.hWnd(), form.hWnd());
}

TEST_F(PointerTest, AnotherProgramsWindowOverOursHidesTheControlBelow) {
  Open();
  os.MovePointer(Screen(30, 35));
  EXPECT_EQ(Under(), "Cmd");
  const auto cover = os.AddForeignWindow("Popup", {150 + 10, 100 + 20, 50, 50});
  events.clear();
  EXPECT_EQ(Under(), "none");
  EXPECT_EQ(runtime.WindowFromPoint(Screen(30, 35)), cover);
  // The button hears that the pointer has left it, though no event came from its window.
  EXPECT_EQ(events, (std::vector<std::string>{"Cmd:MouseExit"}));
  os.Raise(form.hWnd());
  EXPECT_EQ(Under(), "Cmd");
}

TEST_F(PointerTest, MovingOntoTheCaptionIsNoLeaveButMovingOffTheButtonIs) {
  Open();
  os.MovePointer(Screen(30, 35));
  events.clear();
  os.MovePointer(Screen(30, 40));  // onto the caption
  EXPECT_TRUE(events.empty());
  os.MovePointer(Screen(110, 35));  // onto the label beside it
  EXPECT_EQ(events, (std::vector<std::string>{"Cmd:MouseExit"}));
}

TEST_F(PointerTest, ThePointersPlaceCountsNotTheLastEventsPlace) {
  Open();
  os.MovePointer(Screen(30, 35));
  events.clear();
  os.SetPointer(Screen(110, 35));  // moved with no event for the form
  EXPECT_EQ(Under(), "lbl");
  EXPECT_EQ(events, (std::vector<std::string>{"Cmd:MouseExit"}));
}

TEST_F(PointerTest, WithoutAPointerPositionNothingIsUnderIt) {
  Open();
  os.SetPointer(std::nullopt);
  EXPECT_EQ(runtime.ControlUnderPointer(), nullptr);
  EXPECT_EQ(runtime.CursorPos(), std::nullopt);
}

TEST_F(PointerTest, TheScreenPointerShowsOverEveryControlUntilItIsCleared) {
  label.MousePointer = PointerShape::Hand;
  HeadlessWindow& window = Open();
  os.MovePointer(Screen(110, 35));
  EXPECT_EQ(window.Pointer(), PointerShape::Hand);
  runtime.Dispatch([&] { form.SetScreenPointer(PointerShape::Busy); });
  EXPECT_EQ(window.Pointer(), PointerShape::Busy);
  os.MovePointer(Screen(30, 35));
  EXPECT_EQ(window.Pointer(), PointerShape::Busy);
  os.MovePointer(Screen(110, 35));
  runtime.Dispatch([&] { form.SetScreenPointer(std::nullopt); });
  // Each control's own again.
  EXPECT_EQ(window.Pointer(), PointerShape::Hand);
  os.MovePointer(Screen(5, 5));
  EXPECT_EQ(window.Pointer(), PointerShape::Arrow);
}

}  // namespace
}  // namespace kel::forms
