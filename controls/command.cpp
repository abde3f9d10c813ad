#include "controls/command.h"

#include <variant>

#include "forms/failure.h"
#include "forms/guarded.h"
#include "forms/numbers.h"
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
  throw forms::Failure("Type mismatch");
}

std::string TextIn(const forms::PropertyValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  throw forms::Failure("Type mismatch");
}

std::uint8_t ByteIn(const forms::PropertyValue& value) {
  const double number = forms::RoundHalfEven(NumberIn(value));
  if (!(number >= 0 && number <= 255)) throw forms::Failure("Overflow");
  return static_cast<std::uint8_t>(number);
}

}  // namespace

Command::Command(forms::Control* parent, std::string name)
    : forms::UserControl(parent, std::move(name)),
      LblMsg(this, "LblMsg"),
      LeftLine(this, "LeftLine"),
      TopLine(this, "TopLine"),
      RightLine(this, "RightLine"),
      BottomLine(this, "BottomLine"),
      TmrMouse(AddTimer(kPollMs, [this] { TmrMouse_Timer(); })) {
  // A user control's own colour, seen only where a face too small for the skin leaves it bare.
  forms::ResumeNext([&] { SetBackColor(forms::system_colour::kButtonFace); });
  LblMsg.SetBackStyle(0);
  LblMsg.SetAlignment(forms::Alignment::Center);
  LblMsg.SetWordWrap(true);
  LblMsg.SetFont(kButtonFont);
  LblMsg.SetCaption("Command");
  forms::ResumeNext([&] { LblMsg.SetForeColor(0); });
  LblMsg.Move(0, 0, 0, kCaptionHeightPixels);
}

void Command::SetCaption(std::string caption) {
  forms::ResumeNext([&] { LblMsg.SetCaption(std::move(caption)); });
  PropertyChanged("Caption");
}

void Command::SetFont(const platform::FontSpec& font) {
  forms::ResumeNext([&] { LblMsg.SetFont(font); });
  PropertyChanged("Font");
}

std::int32_t Command::FontColour() {
  const std::int32_t colour = LblMsg.ForeColor();
  ResetLook();
  return colour;
}

void Command::SetFontColour(std::int32_t colour) {
  const bool taken = forms::ResumeNext([&] { LblMsg.SetForeColor(colour); });
  ResetLook();
  if (taken) PropertyChanged("FontColour");
}

bool Command::EnabledProperty() {
  // A freshly placed button becomes usable the first time its host asks whether it is.
  if (firstRun_ == 0) {
    ResetLook();
    firstRun_ = 1;
    CommandRules::EnabledFlag = -1;
  }
  const bool enabled = CommandRules::EnabledFlag != 0;
  ShowEnabledLook();
  return enabled;
}

void Command::SetEnabledProperty(bool enabled) {
  CommandRules::EnabledFlag = enabled ? -1 : 0;
  PropertyChanged("Enabled");
  ShowEnabledLook();
}

std::uint8_t Command::VisibleProperty() {
  if (BackStyle() == 0) return 0;
  ResetLook();
  return 255;
}

void Command::SetVisibleProperty(std::uint8_t visible) {
  if (visible == 0) {
    forms::ResumeNext([&] { SetBackStyle(0); });
  } else {
    forms::ResumeNext([&] { SetBackStyle(1); });
    ResetLook();
  }
  PropertyChanged("Visible");
}

void Command::UserControl_ReadProperties(const forms::PropertyBag& record) {
  using forms::ResumeNext;
  ResumeNext([&] {
    CommandRules::EnabledFlag = NumberIn(record.ReadProperty("Enabled", true)) != 0 ? -1 : 0;
  });
  ResumeNext([&] { LblMsg.SetCaption(TextIn(record.ReadProperty("Caption", kCaptionDefault))); });
  ResumeNext([&] {
    LblMsg.SetFont(std::get<platform::FontSpec>(record.ReadProperty("Font", AmbientFont())));
  });
  ResumeNext([&] { firstRun_ = ByteIn(record.ReadProperty("FirstRun", std::string("1"))); });
  ResumeNext([&] {
    LblMsg.SetForeColor(forms::CLng(NumberIn(record.ReadProperty("FontColour", std::string("0")))));
  });
  ResumeNext([&] {
    SetBackStyle(forms::CInt(NumberIn(record.ReadProperty("Visible", std::string("1")))));
  });
  ResetLook();
}

void Command::UserControl_WriteProperties(forms::PropertyBag& record) {
  using forms::ResumeNext;
  ResumeNext([&] { record.WriteProperty("Enabled", CommandRules::EnabledFlag != 0, true); });
  ResumeNext([&] { record.WriteProperty("Caption", LblMsg.Caption(), kCaptionDefault); });
  ResumeNext(
      [&] { record.WriteProperty("FirstRun", static_cast<double>(firstRun_), std::string("1")); });
  ResumeNext([&] { record.WriteProperty("Font", LblMsg.Font(), AmbientFont()); });
  ResumeNext([&] {
    record.WriteProperty("FontColour", static_cast<double>(LblMsg.ForeColor()), std::string("0"));
  });
  ResumeNext(
      [&] { record.WriteProperty("Visible", static_cast<double>(BackStyle()), std::string("1")); });
  ResetLook();
}

}  // namespace kel::controls
