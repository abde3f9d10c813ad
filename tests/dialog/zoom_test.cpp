// The title-bar zooms: out of the pointer's place at opening, back into it at closing.
#include "dialog_fixture.h"

namespace kel::dialog {
namespace {

// The dialog's window rectangle. It is the end of the opening zoom and the start of the closing
// one.
constexpr PixelRect kDialogRect{410, 238, 453, 285};

enum class Closing { Save, Cancel, CloseBox };

class ZoomTest : public DialogTest {
 public:
  // Every zoom animation the headless platform recorded, in the order it was asked for.
  std::vector<call::AnimateZoom> Zooms() const { return os.calls.Of<call::AnimateZoom>(); }
  void CloseBy(Closing how) {
    SettingsDialog& dialog = Dialog();
    switch (how) {
      case Closing::Save:
        Click(*dialog.SaveButton);
        break;
      case Closing::Cancel:
        Click(*dialog.CancelButton);
        break;
      case Closing::CloseBox:
        // Moves the pointer away first, so the close box closes with the pointer somewhere other
        // than where it was at opening.
        os.MovePointer({5, 5});
        Window().RequestClose();
        break;
    }
  }
};

TEST_F(ZoomTest, OpensFromThePointerToTheWindow) {
  Open();
  const auto zooms = Zooms();
  ASSERT_EQ(zooms.size(), 1u);
  // The zoom starts from an empty rectangle at the pointer (900, 700). The start-up object keeps
  // that point for the closing zoom.
  EXPECT_EQ(zooms[0], (call::AnimateZoom{{900, 700, 0, 0}, kDialogRect}));
  EXPECT_EQ(startUp->Zoom.OriginX, 900);
  EXPECT_EQ(startUp->Zoom.OriginY, 700);
}

class ZoomOnClosing : public ZoomTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(ZoomOnClosing, EndsAtThePointSavedAtOpeningWhereverThePointerIsNow) {
  SettingsDialog& dialog = Open();
  CloseBy(GetParam());
  EXPECT_FALSE(dialog.Loaded());
  // Makes sure the pointer really has moved. A matching closing zoom can then come only from the
  // point saved at opening.
  ASSERT_NE(os.PointerPosition(), std::optional<PixelPoint>(kPointerAtOpening));
  const auto zooms = Zooms();
  ASSERT_EQ(zooms.size(), 2u);
  // The closing zoom is the opening one reversed: from the window back to the saved point.
  EXPECT_EQ(zooms[1], (call::AnimateZoom{kDialogRect, {900, 700, 0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ZoomOnClosing,
                         ::testing::Values(Closing::Save, Closing::Cancel, Closing::CloseBox));

struct PointerCase {
  const char* name;
  std::optional<PixelPoint> pointer;
  PixelPoint origin;
};

class ZoomOrigin : public ZoomTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ZoomOrigin, AnUnreadablePointerOrCoordinateCountsAsZero) {
  os.SetPointer(GetParam().pointer);
  Open();
  const PixelPoint origin = GetParam().origin;
  EXPECT_EQ(Zooms().front().from, (PixelRect{origin.x, origin.y, 0, 0}));
  Window().RequestClose();
  EXPECT_EQ(Zooms().back().to, (PixelRect{origin.x, origin.y, 0, 0}));
}

// A missing pointer gives (0, 0). Each coordinate outside the signed 16-bit range becomes 0 on its
// own axis: 40000 is over 32767, and -32769 is under -32768. The two ends of the range, -32768 and
// 32767, are kept. Tests are named after each case's name.
INSTANTIATE_TEST_SUITE_P(
    Pointers, ZoomOrigin,
    ::testing::Values(PointerCase{"Unreadable", std::nullopt, {0, 0}},
                      PointerCase{"LowerRightCorner", PixelPoint{1279, 1023}, {1279, 1023}},
                      PointerCase{"XPast16Bits", PixelPoint{40000, 700}, {0, 700}},
                      PointerCase{"YPast16Bits", PixelPoint{900, -32769}, {900, 0}},
                      PointerCase{"Negative16Bits", PixelPoint{-32768, 32767}, {-32768, 32767}}),
    [](const auto& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace kel::dialog
