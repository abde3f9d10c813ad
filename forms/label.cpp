/*
 * Keeps a label's properties and, with AutoSize on, resizes it to its text as measured at its
 * form's scale, then paints background, border and aligned lines at the target's density. Setters
 * that can change the text's size go through Changed, which refits and then invalidates; colour
 * and alignment setters only invalidate. The colour setters call ColourOf before storing, so a
 * value it rejects leaves the field as it was.
 */
#include "forms/label.h"

#include <algorithm>

#include "classic_rules/failure.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "forms/text.h"

namespace kel::forms {

using namespace system_colour;

Label::Label(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Label::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Changed();
}

platform::FontSpec Label::Font() const {
  if (font_) return *font_;
  const Form* form = OwnerForm();
  return form ? form->Font : platform::FontSpec{};
}

void Label::SetFont(const platform::FontSpec& font) {
  font_ = font;
  Changed();
}

void Label::SetForeColor(std::int32_t colour) {
  App().ColourOf(colour);
  foreColour_ = colour;
  Invalidate();
}

void Label::SetBackColor(std::int32_t colour) {
  App().ColourOf(colour);
  backColour_ = colour;
  Invalidate();
}

void Label::SetBackStyle(int style) {
  if (style != 0 && style != 1) throw classic_rules::Failure("Invalid property value: BackStyle");
  backStyle_ = style;
  // A transparent label shows what lies behind it, so the parent repaints the label's area;
  // without a parent only the label itself repaints.
  Parent() ? Parent()->Invalidate(Area()) : Invalidate();
}

void Label::SetBorderStyle(int style) {
  if (style != 0 && style != 1) throw classic_rules::Failure("Invalid property value: BorderStyle");
  borderStyle_ = style;
  Changed();
}

void Label::SetAlignment(Alignment alignment) {
  alignment_ = alignment;
  Invalidate();
}

void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  Changed();
}

void Label::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  Changed();
}

void Label::SetEnabled(bool enabled) {
  Control::SetEnabled(enabled);
}

int Label::FormScale() const {
  const Form* form = OwnerForm();
  return form ? form->Scale() : 1;
}

const platform::NativeFont* Label::OpenedFont(int scale) const {
  // With no owner form there is no font to open, and FitToText and Paint then skip their text.
  return OwnerForm() ? App().FontFor(Font(), scale) : nullptr;
}

namespace {

// A length drawn at `scale`, in the label's own pixels: enough of them to hold it.
int Covering(int scaledLength, int scale) {
  // Rounds up: 25 scaled pixels at scale 2 need (25 + 1) / 2 = 13 label pixels.
  return (scaledLength + scale - 1) / scale;
}

}  // namespace

void Label::Changed() {
  FitToText();
  Invalidate();
}

void Label::Resized() {
  // A word-wrapping label given a new width takes the height of its lines.
  if (!fitting_) FitToText();
}

void Label::FitToText() {
  if (!autoSize_) return;
  // Measured as drawn: on a dense screen the text is set at the larger size.
  const int scale = FormScale();
  const platform::NativeFont* font = OpenedFont(scale);
  if (!font) return;
  const int border = 2 * Border();
  const std::vector<std::string> lines =
      BreakLines(*font, caption_, wordWrap_ ? std::max(Width() - border, 1) * scale : 0);
  int width = Width();
  if (!wordWrap_) {
    width = 0;
    for (const std::string& line : lines) width = std::max(width, font->MeasureText(line));
    width = Covering(width, scale) + border;
  }
  const int height =
      Covering(static_cast<int>(lines.size()) * font->Metrics().height, scale) + border;
  fitting_ = true;
  Move(Left(), Top(), width, height);
  fitting_ = false;
}

void Label::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  Runtime& app = App();
  if (backStyle_ == 1) target.Fill(clip, app.ColourOf(backColour_));
  if (borderStyle_ == 1) {
    const Pixel frame = app.ColourOf(kWindowFrame);
    // The last column and row inside the label, so the right and bottom edges fall within its
    // area.
    const int right = originX + Width() - 1, bottom = originY + Height() - 1;
    for (const PixelRect& edge :
         {PixelRect{originX, originY, Width(), 1}, PixelRect{originX, bottom, Width(), 1},
          PixelRect{originX, originY, 1, Height()}, PixelRect{right, originY, 1, Height()}}) {
      target.Fill(Intersect(edge, clip), frame);
    }
  }
  // The text is set in the target's memory, at its density.
  const int scale = target.Scale();
  const platform::NativeFont* font = OpenedFont(scale);
  if (!font || caption_.empty()) return;
  const int border = Border() * scale;
  const int left = originX * scale, topEdge = originY * scale;
  const int inner = Width() * scale - 2 * border;
  const PixelRect textClip =
      Intersect(target.ToDevice(clip),
                {left + border, topEdge + border, inner, Height() * scale - 2 * border});
  // Only an AutoSize label without WordWrap skips breaking at its width, having been sized to its
  // longest line; a fixed-size label breaks at its width whether WordWrap is set or not.
  const bool wraps = !(autoSize_ && !wordWrap_);
  const std::vector<std::string> lines = BreakLines(*font, caption_, wraps ? inner : 0);
  const int lineHeight = font->Metrics().height;
  const auto draw = [&](int dx, int dy, Pixel ink) {
    int top = topEdge + border;
    for (const std::string& line : lines) {
      const int free = inner - font->MeasureText(line);
      // With an inner width of 100 and a 40-pixel line, Center offsets by 30 and Right by 60.
      const int offset = alignment_ == Alignment::Center  ? free / 2
                         : alignment_ == Alignment::Right ? free
                                                          : 0;
      DrawTextLine(target, *font, line, left + border + offset + dx * scale, top + dy * scale, ink,
                   textClip);
      // Lines stack at the font's line height; any that run past the bottom are cut off by
      // textClip.
      top += lineHeight;
    }
  };
  if (Enabled()) {
    draw(0, 0, app.ColourOf(foreColour_));
  } else {
    // Greyed as the classic look draws it: a light copy one pixel down and right, grey on top.
    draw(1, 1, app.ColourOf(kHighlight3D));
    draw(0, 0, app.ColourOf(kGreyText));
  }
}

}  // namespace kel::forms
