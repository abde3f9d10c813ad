// The user control base: its record, its notifications, its timers and its form's font.
#include "forms/user_control.h"

#include "forms/label.h"
#include "forms_fixture.h"

namespace kel::forms {
namespace {

// One case for PropertyWrites: a value written against a default, and whether the record must then
// hold the key.
struct Saved {
  const char* what;
  PropertyValue value;
  PropertyValue defaultValue;
  bool stored;
};

// Gives gtest the case's description in failure messages instead of a dump of the variant values.
void PrintTo(const Saved& saved, std::ostream* out) {
  *out << saved.what;
}

class PropertyWrites : public ::testing::TestWithParam<Saved> {};

// Per the cases, a number and a text compare by value (1 equals "1") and true equals -1. Two texts
// compare as strings, so "01" differs from "1", and fonts differ when their size does.
TEST_P(PropertyWrites, AValueEqualToTheDefaultIsLeftOut) {
  PropertyBag record;
  // Seeding the key with a different value first shows that an equal write removes an existing
  // entry rather than merely not adding one.
  record.WriteProperty("Key", std::string("old"), std::string("something else"));
  record.WriteProperty("Key", GetParam().value, GetParam().defaultValue);
  EXPECT_EQ(record.Contains("Key"), GetParam().stored);
  // When the key was left out, the read yields the default, which must still count as the value
  // written.
  const PropertyValue read = record.ReadProperty("Key", GetParam().defaultValue);
  EXPECT_TRUE(SameValue(read, GetParam().value));
}

const platform::FontSpec kGothic{"ＭＳ Ｐゴシック", 9.75, 400, false, false, 128};

INSTANTIATE_TEST_SUITE_P(
    Values, PropertyWrites,
    ::testing::Values(Saved{"number 1 against the text \"1\"", 1.0, std::string("1"), false},
                      Saved{"number 255 against \"1\"", 255.0, std::string("1"), true},
                      Saved{"true against true", true, true, false},
                      Saved{"true against the number -1", true, -1.0, false},
                      Saved{"false against true", false, true, true},
                      Saved{"texts compare as texts", std::string("01"), std::string("1"), true},
                      Saved{"same text", std::string("Command"), std::string("Command"), false},
                      Saved{"same font", kGothic, kGothic, false},
                      Saved{"another size", platform::FontSpec{"ＭＳ Ｐゴシック", 12.0}, kGothic,
                            true}));

TEST(PropertyBag, AMissingKeyReadsAsTheDefault) {
  PropertyBag record;
  EXPECT_EQ(record.ReadProperty("Caption", std::string("Command1")),
            PropertyValue(std::string("Command1")));
}

// A minimal user control with one caption property, saved against the default "Knob1", and a count
// of resizes.
class Knob : public UserControl {
 public:
  using UserControl::UserControl;
  // The caption is stored before PropertyChanged so listeners and the changed set see the new
  // value.
  void SetCaption(std::string caption) {
    caption_ = std::move(caption);
    PropertyChanged("Caption");
  }
  // Starting from "Knob" rather than the default makes a load from an empty record visibly change
  // it.
  std::string caption_ = "Knob";
  int resized = 0;

 protected:
  void OnReadProperties(const PropertyBag& record) override {
    caption_ = std::get<std::string>(record.ReadProperty("Caption", std::string("Knob1")));
  }
  void OnWriteProperties(PropertyBag& record) override {
    record.WriteProperty("Caption", caption_, std::string("Knob1"));
  }
  void OnControlResize() override { ++resized; }
};

class UserControlTest : public FormsTest {
 protected:
  // This first placement already counts as one resize, as the drawing test expects.
  UserControlTest() : knob(&form.ClientPanel, "knob") { knob.Move(10, 10, 60, 25); }
  Knob knob;
};

TEST_F(UserControlTest, LoadsAndSavesThroughItsHandlersAndReportsChangedProperties) {
  std::vector<std::string> told;
  knob.OnPropertyChanged = [&](std::string_view name) { told.emplace_back(name); };
  PropertyBag record;
  // An empty record makes OnReadProperties fall back to "Knob1".
  knob.LoadProperties(record);
  EXPECT_EQ(knob.caption_, "Knob1");
  knob.SetCaption("設定");
  EXPECT_EQ(told, (std::vector<std::string>{"Caption"}));
  EXPECT_TRUE(knob.ChangedProperties().contains("Caption"));
  // Saving writes the handlers' values and empties the changed set.
  knob.SaveProperties(record);
  EXPECT_TRUE(knob.ChangedProperties().empty());
  EXPECT_EQ(record.ReadProperty("Caption", std::string()), PropertyValue(std::string("設定")));
}

// 60 pixels at 15 twips each give ScaleWidth 900, and the line to 15 * 61 spans all 61 pixels. The
// back colour 0x0000FF reads back as pixel 0xFF0000, so colour values and pixels order their
// channels oppositely.
TEST_F(UserControlTest, DrawsOnItsOwnSurfaceInTwipsAndHearsOfItsSize) {
  EXPECT_EQ(knob.ScaleMode(), kScaleTwips);
  EXPECT_EQ(knob.ScaleWidth(), 900);
  EXPECT_EQ(knob.resized, 1);
  knob.Move(10, 10, 61, 25);
  EXPECT_EQ(knob.resized, 2);
  knob.Move(20, 10, 61, 25);  // moving alone is no resize
  EXPECT_EQ(knob.resized, 2);
  Open();
  knob.SetBackColor(0x0000FF);
  knob.Cls();
  knob.Line(0, 0, 15 * 61, 0, 0x00FF00);
  knob.Refresh();
  EXPECT_EQ(At(20, 10), 0x00FF00u);
  EXPECT_EQ(At(20, 11), 0xFF0000u);
}

// At 100 ms, 350 ms gives 3 ticks. After SetInterval(50), another 100 ms gives 2 more, for 5.
TEST_F(UserControlTest, ItsTimersTickOnTheRuntimesClock) {
  int ticks = 0;
  Timer& poll = knob.AddTimer(100, [&] { ++ticks; });
  poll.SetEnabled(true);
  os.Advance(runtime, 350);
  EXPECT_EQ(ticks, 3);
  poll.SetInterval(50);
  os.Advance(runtime, 100);
  EXPECT_EQ(ticks, 5);
}

TEST_F(UserControlTest, ItsAmbientFontIsItsFormsFont) {
  form.Font = kGothic;
  EXPECT_EQ(knob.AmbientFont(), kGothic);
  Label caption(&knob, "LblMsg");
  EXPECT_EQ(caption.Font(), kGothic);  // a label without a font of its own takes the form's
}

}  // namespace
}  // namespace kel::forms
