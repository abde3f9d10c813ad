// Forms: modal show, unload, the close box, resize, exposure, and the window going away.
#include "classic_rules/failure.h"
#include "forms/label.h"
#include "forms_fixture.h"

namespace kel::forms {
namespace {

namespace call = platform::headless::call;

TEST_F(FormsTest, AModalShowRunsItsOwnLoopUntilTheFormUnloadsThenTheCodeAfterItRuns) {
  std::vector<std::string> order;
  os.Script([&] { order.push_back("first event"); });
  os.Script([&] { form.Unload(); });
  os.Script([&] { order.push_back("after the unload"); });
  runtime.Dispatch([&] {
    form.ShowModal();
    order.push_back("after ShowModal");
  });
  EXPECT_EQ(order, (std::vector<std::string>{"first event", "after ShowModal"}));
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(form.events, (std::vector<std::string>{"Form_Resize", "Form_Unload"}));
  EXPECT_EQ(os.calls.Of<call::RunEventLoop>().size(), 1u);
}

TEST_F(FormsTest, TimersRunInsideTheModalLoop) {
  Timer timer(runtime.Timers(), 100, [&] { form.Unload(); });
  timer.SetEnabled(true);
  os.Script([&] { os.Advance(runtime, 250); });
  runtime.Dispatch([&] { form.ShowModal(); });
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(os.NowMs(), 250);
}

TEST_F(FormsTest, EndInsideTheModalLoopEndsTheCodeThatShowedIt) {
  bool after = false;
  os.Script([&] { runtime.Dispatch([&] { runtime.End(); }); });
  runtime.Dispatch([&] {
    form.ShowModal();
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_TRUE(runtime.Ended());
}

TEST_F(FormsTest, TheCloseBoxRunsTheUnloadBeforeTheWindowGoes) {
  form.onUnload = [&](std::int16_t&) { os.AnimateZoom({150, 100, 200, 120}, {0, 0, 0, 0}); };
  HeadlessWindow& window = Open();
  os.calls.Clear();
  window.RequestClose();
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(window.Visible());
  const std::vector<platform::headless::Call> expected = {
      call::AnimateZoom{{150, 100, 200, 120}, {0, 0, 0, 0}}, call::Hide{window.Handle()}};
  EXPECT_EQ((os.calls.Only<call::AnimateZoom, call::Hide, call::DestroyWindow>()), expected);
}

TEST_F(FormsTest, AnUnloadThatCancelsKeepsTheWindow) {
  form.onUnload = [](std::int16_t& cancel) { cancel = 1; };
  HeadlessWindow& window = Open();
  window.RequestClose();
  EXPECT_TRUE(form.Loaded());
  EXPECT_TRUE(window.Visible());
}

TEST_F(FormsTest, ResizeArrivesOnTheFirstSizingAndEveryChange) {
  HeadlessWindow& window = Open();
  EXPECT_EQ(form.events, (std::vector<std::string>{"Form_Resize"}));
  window.Resize({300, 200});
  EXPECT_EQ(form.events.size(), 2u);
  window.Resize({300, 200});
  EXPECT_EQ(form.events.size(), 2u);
}

TEST_F(FormsTest, AnExposedPartIsShownAgainFromTheKeptPicture) {
  Label label(&form.ClientPanel, "lbl");
  label.Move(10, 10, 30, 13);
  label.SetBackColor(0x0000FF);
  HeadlessWindow& window = Open();
  os.calls.Clear();
  window.Expose({0, 0, 50, 30});
  const auto presents = os.calls.Of<call::Present>();
  ASSERT_EQ(presents.size(), 1u);
  EXPECT_EQ(presents[0].damaged, (std::vector<PixelRect>{{0, 0, 50, 30}}));
  EXPECT_EQ(window.ShownAt(12, 12), 0xFF0000u);
}

TEST_F(FormsTest, AWindowLetsGoOfItsEventsWhenItsFormIsDestroyed) {
  auto other = std::make_unique<TestForm>(runtime, "Other");
  runtime.Dispatch([&] { other->Show(); });
  HeadlessWindow* window = os.WindowTitled("Other");
  ASSERT_NE(window, nullptr);
  const platform::NativeHandle handle = window->Handle();
  other.reset();
  EXPECT_TRUE(window->Released());
  EXPECT_TRUE(os.calls.Made(call::DestroyWindow{handle}));
  // Input that arrives late reaches nobody.
  window->Click(5, 5);
  window->RequestClose();
  window->Destroy();
}

// A form with a frame measures its outer size: the client area is what the frame leaves.
TEST_F(FormsTest, AFramedFormsClientAreaIsItsOuterSizeLessTheFrame) {
  form.SetFrameSize({6, 25});
  HeadlessWindow& window = Open();
  EXPECT_EQ(form.ScaleWidth(), 200 - 6);
  EXPECT_EQ(form.ScaleHeight(), 120 - 25);
  EXPECT_EQ(window.Placement(), (PixelRect{150, 100, 194, 95}));
  runtime.Dispatch([&] { form.MoveTwips(15 * 10, 15 * 20, 15 * 459, 15 * 310); });
  EXPECT_EQ(window.Placement(), (PixelRect{10, 20, 453, 285}));
  // The window manager's size is the client area's; the outer size follows it.
  window.Resize({300, 200});
  EXPECT_EQ(form.WidthTwips(), 15 * 306);
  EXPECT_EQ(form.HeightTwips(), 15 * 225);
}

TEST_F(FormsTest, OnADenserMonitorTheFormGrowsByWholePixelsAndInputKeepsItsControlsPlaces) {
  PictureBox marker(&form.ClientPanel, "marker");
  marker.Move(10, 20, 30, 15);
  marker.SetBackColor(0x0000FF);
  Watch(marker);
  HeadlessWindow& window = Open();
  window.MoveToDensity(2, {300, 200});
  EXPECT_EQ(form.Scale(), 2);
  EXPECT_EQ(window.Placement(), (PixelRect{300, 200, 400, 240}));
  ASSERT_EQ(window.Shown().width, 400);
  // The box covers twice its place, pixel for pixel; the panel's silver lies around it.
  EXPECT_EQ(At(20, 40), 0xFF0000u);
  EXPECT_EQ(At(79, 69), 0xFF0000u);
  EXPECT_EQ(At(80, 70), 0xC0C0C0u);
  EXPECT_EQ(At(19, 39), 0xC0C0C0u);
  // A click in the window's pixels reaches the box at its own.
  window.Click(2 * 15 + 1, 2 * 25 + 1);
  EXPECT_EQ(events.front(), "marker:MouseDown 1 0 5,5");
  // An exposed part is drawn again from the form's pixels that cover it.
  window.Expose({19, 39, 3, 3});
  EXPECT_EQ(window.LastDamage(), (std::vector<PixelRect>{{18, 38, 4, 4}}));
  // Back on a monitor of the design's density.
  window.MoveToDensity(1, {100, 100});
  EXPECT_EQ(window.Placement(), (PixelRect{100, 100, 200, 120}));
  EXPECT_EQ(At(10, 20), 0xFF0000u);
}

}  // namespace
}  // namespace kel::forms
