#include "controls/command.h"

#include <variant>

#include "classic_rules/failure.h"
#include "classic_rules/guarded.h"
#include "classic_rules/numbers.h"
#include "forms/system_colours.h"

namespace kel::controls {

namespace {

constexpr int kCaptionHeightPixels = 13;  // 195 twips
const platform::FontSpec kButtonFont{"ＭＳ Ｐゴシック", 9.75, 400, false, false, 128};

// Loading default "Command1"; a caption equal to the saving default is left out of the record
// and read back as the loading default, so the two must be the same text for every caption to
// come back as it was saved.
const std::string kCaptionDefault = "Command1";

double NumberIn(const forms::PropertyValue& value) {
  if (const auto number = forms::NumberOf(value)) return *number;
  throw classic_rules::Failure("Type mismatch");
}

std::string TextIn(const forms::PropertyValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  throw classic_rules::Failure("Type mismatch");
}

std::uint8_t ByteIn(const forms::PropertyValue& value) {
  const double number = classic_rules::RoundHalfEven(NumberIn(value));
  if (!(number >= 0 && number <= 255)) throw classic_rules::Failure("Overflow");
  return static_cast<std::uint8_t>(number);
}

}  // namespace

Command::Command(forms::Control* parent, std::string name)
    : forms::UserControl(parent, std::move(name)),
      CaptionLabel(this, "LblMsg"),
      LeftLine(this, "LeftLine"),
      TopLine(this, "TopLine"),
      RightLine(this, "RightLine"),
      BottomLine(this, "BottomLine"),
      PointerPollTimer(AddTimer(kPollMs, [this] { OnPointerPollTick(); })) {
  // A user control's own colour, seen only where a face too small for the skin leaves it bare; a
  // system colour the port may lack.
  classic_rules::ResumeNext([&] { SetBackColor(forms::system_colour::kButtonFace); });
  CaptionLabel.SetBackStyle(0);
  CaptionLabel.SetAlignment(forms::Alignment::Center);
  CaptionLabel.SetWordWrap(true);
  CaptionLabel.SetFont(kButtonFont);
  CaptionLabel.SetCaption("Command");
  classic_rules::ResumeNext([&] { CaptionLabel.SetForeColor(0); });  // repaints through the port
  CaptionLabel.Move(0, 0, 0, kCaptionHeightPixels);
}

void Command::SetCaption(std::string caption) {
  // The label fits itself to the text in a font the port opens.
  classic_rules::ResumeNext([&] { CaptionLabel.SetCaption(std::move(caption)); });
  PropertyChanged("Caption");
}

void Command::SetFont(const platform::FontSpec& font) {
  classic_rules::ResumeNext([&] { CaptionLabel.SetFont(font); });  // as SetCaption
  PropertyChanged("Font");
}

std::int32_t Command::FontColour() {
  const std::int32_t colour = CaptionLabel.ForeColor();
  ResetLook();
  return colour;
}

void Command::SetFontColour(std::int32_t colour) {
  // A number that names no colour is refused.
  const bool taken = classic_rules::ResumeNext([&] { CaptionLabel.SetForeColor(colour); });
  ResetLook();
  if (taken) PropertyChanged("FontColour");
}

bool Command::EnabledProperty() {
  // A freshly placed button becomes usable the first time its host asks whether it is.
  if (firstRun_ == 0) {
    ResetLook();
    firstRun_ = 1;
    CommandRules::EnabledFlag = true;
  }
  const bool enabled = CommandRules::EnabledFlag;
  ShowEnabledLook();
  return enabled;
}

void Command::SetEnabledProperty(bool enabled) {
  CommandRules::EnabledFlag = enabled;
  PropertyChanged("Enabled");
  ShowEnabledLook();
}

std::uint8_t Command::VisibleProperty() {
  if (BackStyle() == 0) return 0;
  ResetLook();
  return 255;
}

void Command::SetVisibleProperty(std::uint8_t visible) {
  // The face repaints through the port.
  if (visible == 0) {
    classic_rules::ResumeNext([&] { SetBackStyle(0); });
  } else {
    classic_rules::ResumeNext([&] { SetBackStyle(1); });
    ResetLook();
  }
  PropertyChanged("Visible");
}

void Command::OnReadProperties(const forms::PropertyBag& record) {
  using classic_rules::ResumeNext;
  // A value of the wrong kind or out of its range is passed over; the caption and the colour
  // repaint through the port.
  ResumeNext(
      [&] { CommandRules::EnabledFlag = NumberIn(record.ReadProperty("Enabled", true)) != 0; });
  ResumeNext(
      [&] { CaptionLabel.SetCaption(TextIn(record.ReadProperty("Caption", kCaptionDefault))); });
  ResumeNext([&] {
    CaptionLabel.SetFont(std::get<platform::FontSpec>(record.ReadProperty("Font", AmbientFont())));
  });
  ResumeNext([&] { firstRun_ = ByteIn(record.ReadProperty("FirstRun", std::string("1"))); });
  ResumeNext([&] {
    CaptionLabel.SetForeColor(
        classic_rules::CLng(NumberIn(record.ReadProperty("FontColour", std::string("0")))));
  });
  ResumeNext([&] {
    SetBackStyle(classic_rules::CInt(NumberIn(record.ReadProperty("Visible", std::string("1")))));
  });
  ResetLook();
}

void Command::OnWriteProperties(forms::PropertyBag& record) {
  record.WriteProperty("Enabled", CommandRules::EnabledFlag, true);
  record.WriteProperty("Caption", CaptionLabel.Caption(), kCaptionDefault);
  record.WriteProperty("FirstRun", static_cast<double>(firstRun_), std::string("1"));
  record.WriteProperty("Font", CaptionLabel.Font(), AmbientFont());
  record.WriteProperty("FontColour", static_cast<double>(CaptionLabel.ForeColor()),
                       std::string("0"));
  record.WriteProperty("Visible", static_cast<double>(BackStyle()), std::string("1"));
  ResetLook();
}

}  // namespace kel::controls
