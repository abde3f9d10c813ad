// The button's property record and its public members: what loading gives for missing keys,
// what saving leaves out, and how a fresh button becomes usable.
#include <map>

#include "command_fixture.h"
#include "controls/control_classes.h"

namespace kel::controls {
namespace {

using namespace std::string_literals;
using forms::PropertyBag;
using forms::PropertyValue;

// Differs from the form's font set in the fixture (size 9 against 9.75, weight 700 against 400),
// so a button loaded with it no longer matches the default it would take from the form, and saving
// keeps the Font key.
const platform::FontSpec kDialogFont{"ＭＳ Ｐゴシック", 9, 700, false, false, 128};

// Gives the form a known font, records every property name the button reports as changed, and
// reads back whatever the button chooses to save.
class CommandRecordTest : public CommandTest {
 protected:
  CommandRecordTest() {
    // An empty record gives the button this font, so it must be in place before any button loads
    // its properties.
    form.Font = {"ＭＳ Ｐゴシック", 9.75, 400, false, false, 128};
    // Names are appended in the order the setters report them, and the notification test compares
    // that exact order.
    button.OnPropertyChanged = [this](std::string_view name) { told.emplace_back(name); };
  }
  // Saves into a fresh bag, so only the keys the button itself writes appear; an empty result
  // means every property sat at its default.
  PropertyBag Saved() {
    PropertyBag record;
    button.SaveProperties(record);
    return record;
  }
  // Returns keys in the order record.Values() yields them, and the comparisons against expected
  // key lists rely on that order.
  std::vector<std::string> Keys(const PropertyBag& record) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.Values()) keys.push_back(key);
    return keys;
  }
  std::vector<std::string> told;
};

// Loading an empty record is not the same as construction: it turns the button on, gives caption
// "Command1" and the form's font, and leaves nothing for saving to write, because each value
// equals its default.
TEST_F(CommandRecordTest, AnEmptyRecordLoadsEveryDefault) {
  Open();
  button.LoadProperties(PropertyBag());
  EXPECT_TRUE(button.EnabledFlag());
  EXPECT_EQ(button.Caption(), "Command1");
  EXPECT_EQ(button.Font(), form.Font);
  EXPECT_EQ(button.CaptionLabel.ForeColor(), 0);
  EXPECT_EQ(button.BackStyle(), 1);
  EXPECT_EQ(button.FirstRun(), 1);
  // One pixel near the top edge of the face stands in for the whole skin.
  EXPECT_EQ(Face(10, 1), SkinFile(Skin::Normal)->At(10, 1));
  EXPECT_TRUE(Keys(Saved()).empty());
}

// One parameter row: the raw values to put in a record and the four results expected after loading
// it; `what` names the row in test output.
struct Loaded {
  const char* what;
  std::map<std::string, PropertyValue> record;
  bool enabledFlag;
  std::uint8_t firstRun;
  std::int32_t colour;
  int backStyle;
};

// gtest picks up this overload to print a parameter, so a failure names its row instead of dumping
// bytes.
void PrintTo(const Loaded& loaded, std::ostream* out) {
  *out << loaded.what;
}

class CommandLoading : public CommandRecordTest, public ::testing::WithParamInterface<Loaded> {};

TEST_P(CommandLoading, TakesEachKeyItFinds) {
  Open();
  PropertyBag record;
  // "none" is passed as the default and matches no value in the table, so each key lands in the
  // record.
  for (const auto& [key, value] : GetParam().record) record.WriteProperty(key, value, "none"s);
  button.LoadProperties(record);
  EXPECT_EQ(button.EnabledFlag(), GetParam().enabledFlag);
  EXPECT_EQ(button.FirstRun(), GetParam().firstRun);
  EXPECT_EQ(button.CaptionLabel.ForeColor(), GetParam().colour);
  EXPECT_EQ(button.BackStyle(), GetParam().backStyle);
}

// Text numbers are converted ("255" becomes colour 255), and Visible 0 gives back style 0;
// out-of-range values are refused and leave the defaults. Values of the wrong kind do not leave
// the defaults: "yes" reads as disabled and "x" as FirstRun 0.
INSTANTIATE_TEST_SUITE_P(
    Records, CommandLoading,
    ::testing::Values(
        Loaded{"disabled", {{"Enabled", false}}, false, 1, 0, 1},
        Loaded{"numbers written as text",
               {{"FirstRun", "1"s}, {"FontColour", "255"s}},
               true,
               1,
               255,
               1},
        // Until Enabled is first read, the caption stays black.
        Loaded{"FirstRun 0", {{"FirstRun", 0.0}, {"FontColour", 255.0}}, true, 0, 0, 1},
        Loaded{"transparent", {{"Visible", 0.0}}, true, 1, 0, 0},
        // The host refuses a style other than 0 or 1 and a value that names no colour.
        Loaded{"a style out of range", {{"Visible", 7.0}, {"FontColour", -5.0}}, true, 1, 0, 1},
        Loaded{"values of the wrong kind",
               {{"Enabled", "yes"s}, {"FirstRun", "x"s}},
               false,
               0,
               0,
               1}));

// Each of the four other keys holds a default value written as another type. Loading settles them
// to the defaults, so saving leaves them out, and only the caption and the non-default font
// remain.
TEST_F(CommandRecordTest, SavingADialogButtonKeepsOnlyItsCaptionAndFont) {
  Open();
  PropertyBag record;
  record.WriteProperty("Caption", std::string("設定"), std::string());
  record.WriteProperty("Font", kDialogFont, PropertyValue());
  // Values equal to the defaults, in the other form: "1" and 1, 0 and "0", true and -1.
  record.WriteProperty("FirstRun", 1.0, PropertyValue());
  record.WriteProperty("Visible", std::string("1"), PropertyValue());
  record.WriteProperty("FontColour", 0.0, PropertyValue());
  record.WriteProperty("Enabled", -1.0, PropertyValue());
  button.LoadProperties(record);
  EXPECT_EQ(Keys(Saved()), (std::vector<std::string>{"Caption", "Font"}));
}

// "Command1" reads back even if saving omits it, because it is what a missing key loads. The empty
// caption must be saved explicitly, or it would load back as "Command1".
TEST_F(CommandRecordTest, EveryCaptionReadsBackAsItWasSaved) {
  Open();
  for (const char* caption : {"Command1", "Command", "", "1", "キャンセル"}) {
    button.SetCaption(caption);
    const PropertyBag record = Saved();
    // A new button on each pass, so no caption carries over from the previous round.
    Command again(&form.ClientPanel, "Again");
    again.LoadProperties(record);
    EXPECT_EQ(again.Caption(), caption);
  }
}

// A button that was never loaded starts disabled, with FirstRun 0, state Unset, caption "Command"
// and the disabled skin. Initialize sets the state to Normal, but moves are still ignored until
// Enabled is read.
TEST_F(CommandRecordTest, AFreshButtonIsDisabledUntilItsEnabledIsFirstRead) {
  Open();
  EXPECT_FALSE(button.EnabledFlag());
  EXPECT_EQ(button.FirstRun(), 0);
  EXPECT_EQ(button.State(), ButtonState::Unset);
  EXPECT_EQ(button.Caption(), "Command");
  EXPECT_EQ(button.CaptionLabel.ForeColor(), 0);
  EXPECT_EQ(Face(10, 1), SkinFile(Skin::Disable)->At(10, 1));
  button.Initialize();
  PointAt(30, 2);
  EXPECT_EQ(button.State(), ButtonState::Normal);  // ignored while disabled

  // The read itself switches the button on: the flag becomes true, FirstRun becomes 1 and the face
  // is repainted Normal.
  EXPECT_TRUE(button.EnabledProperty());
  EXPECT_TRUE(button.EnabledFlag());
  EXPECT_EQ(button.FirstRun(), 1);
  EXPECT_EQ(Face(10, 1), SkinFile(Skin::Normal)->At(10, 1));
  // A point other than the earlier one, so a fresh move arrives now that the button is enabled.
  PointAt(31, 2);
  EXPECT_EQ(button.State(), ButtonState::HighLight);
}

TEST_F(CommandRecordTest, BeforeTheFirstReadingOfEnabledTheCaptionStaysBlack) {
  Open();
  // Setting Enabled does not count as reading it, so FirstRun stays 0 and the colour that follows
  // is refused.
  button.SetEnabledProperty(true);
  button.SetFontColour(0x0000FF);
  EXPECT_EQ(button.CaptionLabel.ForeColor(), 0);
  button.EnabledProperty();
  button.SetFontColour(0x0000FF);
  EXPECT_EQ(button.CaptionLabel.ForeColor(), 0x0000FF);
  EXPECT_EQ(button.FontColour(), 0x0000FF);
}

// Each getter repaints the Normal face but leaves the state at HighLight; the face is redrawn
// highlighted before each read, so every getter is checked on its own.
TEST_F(CommandRecordTest, ReadingAPropertyRepaintsTheRestingFaceAndKeepsTheState) {
  Open();
  Ready();
  PointAt(30, 2);
  ASSERT_EQ(Face(10, 2), SkinFile(Skin::HighLight)->At(10, 2));
  for (const auto& read : std::vector<std::function<void()>>{[&] { button.FontColour(); },
                                                             [&] { button.VisibleProperty(); },
                                                             [&] { button.EnabledProperty(); }}) {
    button.DrawFace(Skin::HighLight);
    read();
    EXPECT_EQ(Face(10, 2), SkinFile(Skin::Normal)->At(10, 2));
    EXPECT_EQ(button.State(), ButtonState::HighLight);
  }
}

// Setting 7 is refused, so back style stays 1 and nothing is saved. Setting 0 is taken and is
// saved, because it is not the default.
TEST_F(CommandRecordTest, VisibleIsTheFacesOpacity) {
  Open();
  Ready();
  button.SetVisibleProperty(7);
  EXPECT_EQ(button.BackStyle(), 1);
  // The getter reports the opaque style as 255, not as the 1 the setter takes.
  EXPECT_EQ(button.VisibleProperty(), 255);
  EXPECT_FALSE(Saved().Contains("Visible"));
  button.SetVisibleProperty(0);
  EXPECT_EQ(button.VisibleProperty(), 0);
  EXPECT_TRUE(Saved().Contains("Visible"));
  // Only the caption's text shows over the panel.
  EXPECT_EQ(At(kLeft + 2, kTop + 2), 0xC0C0C0u);
}

// Ready already left the button enabled with back style 1, yet setting those same values still
// notifies; only the refused colour adds no name.
TEST_F(CommandRecordTest, SettersTellTheHostWhichPropertyChanged) {
  Open();
  Ready();
  button.SetCaption("OK");
  button.SetFont(kDialogFont);
  button.SetFontColour(0x00FF00);
  button.SetFontColour(-5);  // refused: no colour, no notification
  button.SetEnabledProperty(true);
  button.SetVisibleProperty(1);
  EXPECT_EQ(told,
            (std::vector<std::string>{"Caption", "Font", "FontColour", "Enabled", "Visible"}));
  // The refused -5 leaves the earlier green on the caption.
  EXPECT_EQ(button.CaptionLabel.ForeColor(), 0x00FF00);
}

// The class id and record alone build a working Command, which is enabled and has its caption from
// the record. An unknown class id yields no control.
TEST_F(CommandRecordTest, AFormCreatesTheButtonFromItsClassIdAndRecord) {
  Open();
  PropertyBag record;
  record.WriteProperty("Caption", std::string("参照"), std::string());
  auto control =
      LoadUserControl("Vostrel.Command", &form.ClientPanel, "Cmd_Ref", record, {100, 30, 64, 25});
  auto* loaded = dynamic_cast<Command*>(control.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Caption(), "参照");
  EXPECT_TRUE(loaded->EnabledFlag());
  // The caption label spans the full 64-pixel width, starting 5 pixels down and 13 pixels high.
  EXPECT_EQ(loaded->CaptionLabel.Area(), (platform::PixelRect{0, 5, 64, 13}));
  EXPECT_EQ(CreateUserControl("Vostrel.Other", &form.ClientPanel, "x"), nullptr);
}

}  // namespace
}  // namespace kel::controls
