// A label: text in a font and colour, on its own background or on what lies behind it.
// Lines break at line feeds and before words that would pass the label's width. AutoSize fits
// the label to its text: to the longest line when WordWrap is off, or, keeping the width, to
// the number of lines when it is on. A disabled label draws its text greyed. A label has no
// window of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "forms/control.h"
#include "forms/system_colours.h"

namespace kel::forms {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

class Label : public Control {
 public:
  Label(Control* parent, std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // The label's font; until one is set, the font of its form.
  platform::FontSpec Font() const;
  void SetFont(const platform::FontSpec& font);

  std::int32_t ForeColor() const { return foreColour_; }
  std::int32_t BackColor() const { return backColour_; }
  // Values that name no colour are a Failure and change nothing.
  void SetForeColor(std::int32_t colour);
  void SetBackColor(std::int32_t colour);
  // 0 transparent, 1 opaque; anything else is a Failure.
  int BackStyle() const { return backStyle_; }
  void SetBackStyle(int style);
  // 0 none, 1 a single line; anything else is a Failure.
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style);

  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);

  void SetEnabled(bool enabled) override;

 protected:
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;
  bool Opaque() const override { return backStyle_ == 1; }
  void Resized() override;
  void ScaleChanged() override { Changed(); }

 private:
  void Changed();
  void FitToText();
  int Border() const { return borderStyle_ == 1 ? 1 : 0; }
  // The font at the density of the label's form (1: the design's own).
  int FormScale() const;
  const platform::NativeFont* OpenedFont(int scale) const;

  std::string caption_;
  std::optional<platform::FontSpec> font_;
  std::int32_t foreColour_ = system_colour::kButtonText;
  std::int32_t backColour_ = system_colour::kButtonFace;
  int backStyle_ = 1;
  int borderStyle_ = 0;
  Alignment alignment_ = Alignment::Left;
  bool autoSize_ = false;
  bool wordWrap_ = false;
  bool fitting_ = false;
};

}  // namespace kel::forms
