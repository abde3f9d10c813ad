/*
 * Implements an editable drop-down box: a text field beside a drop button, plus a ComboList popup
 * that the box creates on its owner form each time the list opens. The box keeps its text with
 * byte-offset anchor and caret for the selection, and the chosen entry in listIndex_. Typing
 * resets the index to -1, and picking an entry sets text and index together. Mouse and key
 * handlers move the caret or open, steer and close the list. The list hands a chosen row back
 * through Pick, which closes it and raises Change, then Click.
 */
#include "forms/combo_box.h"

#include <algorithm>

#include "classic_rules/failure.h"
#include "forms/classic_look.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "forms/scroll_bar.h"
#include "forms/system_colours.h"
#include "forms/text.h"

namespace kel::forms {

using namespace system_colour;

namespace {

constexpr int kBackspace = 0x08, kEnter = 0x0D, kEscape = 0x1B;
constexpr int kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr int kDelete = 0x2E, kF4 = 0x73;
// The drop button's width, also used for the list's scroll bar; kTextInset is the gap between the
// field's edge and its text.
constexpr int kButtonWidth = 16;
constexpr int kTextInset = 2;

bool Shifted(int shift) {
  return (shift & platform::shift_mask::kShift) != 0;
}

bool Inside(const PixelRect& area, int x, int y) {
  return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

// Typed text without the control characters a key press may carry along.
std::string Printable(std::string_view utf8) {
  std::string kept;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Keeps every byte from 0x20 up except DEL, so UTF-8 bytes, all 0x80 and above, pass through
    // unchanged.
    if (byte >= 0x20 && byte != 0x7F) kept.push_back(c);
  }
  return kept;
}

}  // namespace

ComboBox::ComboBox(Control* parent, std::string name) : Control(parent, std::move(name)) {}

// A list still shown as the form's popup is dropped from the form before list_ is destroyed.
ComboBox::~ComboBox() {
  if (list_ && list_->Visible()) {
    if (Form* form = OwnerForm(); form && form->Popup() == list_.get()) form->Forget(*list_);
  }
}

// The box's own font if set, else the owner form's, else a default FontSpec when there is no form.
platform::FontSpec ComboBox::Font() const {
  if (font_) return *font_;
  const Form* form = OwnerForm();
  return form ? form->Font : platform::FontSpec{};
}

void ComboBox::SetFont(const platform::FontSpec& font) {
  font_ = font;
  Invalidate();
}

// Null without an owner form; callers then skip measuring and drawing text.
const platform::NativeFont* ComboBox::OpenedFont() const {
  return OwnerForm() ? App().FontFor(Font()) : nullptr;
}

// Leaves the caret at the end with nothing selected and listIndex_ untouched; Change fires only
// when the text really differs.
void ComboBox::SetText(std::string text) {
  const bool changed = text != text_;
  text_ = std::move(text);
  anchor_ = caret_ = text_.size();
  Invalidate();
  if (changed && Change) Change();
}

void ComboBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
}

void ComboBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  CloseList();
  SetText("");
}

// An index outside the entries throws a Failure instead of reading past items_.
const std::string& ComboBox::List(int index) const {
  if (index < 0 || index >= ListCount())
    throw classic_rules::Failure("Invalid property array index");
  return items_[static_cast<std::size_t>(index)];
}

// -1 clears the choice but keeps the text; any other index copies that entry into the text through
// SetText.
void ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount())
    throw classic_rules::Failure("Invalid property value: ListIndex");
  listIndex_ = index;
  if (index >= 0) SetText(items_[static_cast<std::size_t>(index)]);
}

// Both ends clamp to the text: Select(3, 100) on a 5-byte text selects bytes 3 to 5.
void ComboBox::Select(std::size_t start, std::size_t length) {
  anchor_ = std::min(start, text_.size());
  caret_ = std::min(anchor_ + length, text_.size());
  Invalidate();
}

// Inside the two-pixel border at the right, 16 wide unless the box is narrower than 20: a 100x21
// box gives {82, 2, 16, 17}.
PixelRect ComboBox::DropButton() const {
  const int width = std::min(kButtonWidth, std::max(Width() - 4, 0));
  return {Width() - 2 - width, 2, width, std::max(Height() - 4, 0)};
}

// From the border up to the button: {2, 2, 80, 17} for that same box.
PixelRect ComboBox::Field() const {
  return {2, 2, std::max(DropButton().x - 2, 0), std::max(Height() - 4, 0)};
}

// Turns a control x into the byte offset of the nearest character boundary, measuring each prefix
// after allowing for the field edge, the inset and the scroll; without a font it gives the end of
// the text.
std::size_t ComboBox::OffsetAt(int x) const {
  const platform::NativeFont* font = OpenedFont();
  if (!font) return text_.size();
  const int target = x - Field().x - kTextInset + scroll_;
  // The character boundary nearest the point.
  std::size_t best = 0;
  int bestDistance = std::abs(target);
  for (std::size_t at = NextCharacter(text_, 0); at <= text_.size() && at > 0;
       at = NextCharacter(text_, at)) {
    const int distance =
        std::abs(font->MeasureText(std::string_view(text_).substr(0, at)) - target);
    // Strictly closer only, so a tie keeps the earlier boundary, and offset 0 is the starting
    // candidate.
    if (distance < bestDistance) {
      best = at;
      bestDistance = distance;
    }
    if (at == text_.size()) break;
  }
  return best;
}

// With extend the anchor stays and the selection grows or shrinks; without it the selection
// collapses at the caret.
void ComboBox::MoveCaret(std::size_t to, bool extend) {
  caret_ = std::min(to, text_.size());
  if (!extend) anchor_ = caret_;
  Invalidate();
}

// Replaces the selected bytes, or inserts at the caret when none are selected, and leaves the
// caret after the new text.
void ComboBox::ReplaceSelection(std::string_view with) {
  const std::size_t start = SelStart();
  text_.replace(start, SelLength(), with);
  anchor_ = caret_ = start + with.size();
  TextChanged();
}

// Change fires here even when the replacement equals what it replaced.
void ComboBox::TextChanged() {
  // Typing makes the field no longer one of the entries.
  listIndex_ = -1;
  Invalidate();
  if (Change) Change();
}

// An index out of range only closes the list. Otherwise the text is set directly, so the whole
// entry ends selected, and Change fires at most once, before Click.
void ComboBox::Pick(int index) {
  CloseList();
  if (index < 0 || index >= ListCount()) return;
  listIndex_ = index;
  const bool changed = text_ != items_[static_cast<std::size_t>(index)];
  text_ = items_[static_cast<std::size_t>(index)];
  anchor_ = 0;
  caret_ = text_.size();
  Invalidate();
  if (changed && Change) Change();
  Control::OnClick();
}

bool ComboBox::DroppedDown() const {
  return list_ && list_->Visible();
}

const ComboList* ComboBox::OpenedList() const {
  return DroppedDown() ? list_.get() : nullptr;
}

// Does nothing when already open or on no form; the popup's close callback hides the list and
// releases the button rather than deleting it.
void ComboBox::OpenList() {
  Form* form = OwnerForm();
  if (DroppedDown() || !form) return;
  // The old list goes now, not while its own events were running.
  list_.reset();
  list_ = std::make_unique<ComboList>(*this, *form);
  form->OpenPopup(*list_, [this] {
    list_->SetVisible(false);
    buttonHeld_ = false;
    Invalidate();
  });
  list_->Invalidate();
}

void ComboBox::CloseList() {
  if (!DroppedDown()) return;
  // Asks the form to close only when its current popup is this list.
  if (Form* form = OwnerForm(); form && form->Popup() == list_.get()) form->ClosePopup();
}

void ComboBox::OnMouseDown(MouseButton button, int shift, int x, int y) {
  Control::OnMouseDown(button, shift, x, y);
  if (button != MouseButton::Left) return;
  // A left press on the button opens the list and keeps it drawn pressed until release; elsewhere
  // it places the caret, extending with Shift, and starts drag selection.
  if (Inside(DropButton(), x, y)) {
    buttonHeld_ = true;
    OpenList();
    return;
  }
  MoveCaret(OffsetAt(x), Shifted(shift));
  selecting_ = true;
}

void ComboBox::OnMouseMove(int buttons, int shift, int x, int y) {
  Control::OnMouseMove(buttons, shift, x, y);
  if (selecting_) MoveCaret(OffsetAt(x), true);
}

// Ends drag selection and releases the button; an open list stays open.
void ComboBox::OnMouseUp(MouseButton button, int shift, int x, int y) {
  Control::OnMouseUp(button, shift, x, y);
  selecting_ = false;
  if (buttonHeld_) {
    buttonHeld_ = false;
    Invalidate();
  }
}

void ComboBox::OnKeyDown(int keyCode, int shift) {
  Control::OnKeyDown(keyCode, shift);
  const bool alt = (shift & platform::shift_mask::kAlt) != 0;
  // F4, or Alt with Up or Down, toggles the list before any other handling.
  if (keyCode == kF4 || (alt && (keyCode == kDown || keyCode == kUp))) {
    DroppedDown() ? CloseList() : OpenList();
    return;
  }
  // While open, Up and Down move the highlight within the entries, Enter picks it and Escape
  // closes; other keys fall through to editing.
  if (DroppedDown()) {
    const int current = list_->Highlighted();
    switch (keyCode) {
      case kUp:
        return list_->Highlight(std::max(current - 1, 0));
      case kDown:
        return list_->Highlight(std::min(current + 1, ListCount() - 1));
      case kEnter:
        return Pick(current);
      case kEscape:
        return CloseList();
      default:
        break;
    }
  }
  switch (keyCode) {
    case kLeft:
      // With a selection and no Shift, Left and Right collapse it to its start or end instead of
      // moving.
      if (SelLength() > 0 && !Shifted(shift)) return MoveCaret(SelStart(), false);
      return MoveCaret(PreviousCharacter(text_, caret_), Shifted(shift));
    case kRight:
      if (SelLength() > 0 && !Shifted(shift)) return MoveCaret(SelStart() + SelLength(), false);
      return MoveCaret(NextCharacter(text_, caret_), Shifted(shift));
    case kHome:
      return MoveCaret(0, Shifted(shift));
    case kEnd:
      return MoveCaret(text_.size(), Shifted(shift));
    case kBackspace:
      // With nothing selected, the anchor first stretches one character back (Delete: forward),
      // and any selection that results is deleted.
      if (SelLength() == 0) anchor_ = PreviousCharacter(text_, caret_);
      if (SelLength() > 0) ReplaceSelection("");
      return;
    case kDelete:
      if (SelLength() == 0) anchor_ = NextCharacter(text_, caret_);
      if (SelLength() > 0) ReplaceSelection("");
      return;
    // Closed-list Up and Down step through entries by Pick; from no choice (-1) either key picks
    // entry 0.
    case kUp:
      if (ListCount() > 0) Pick(std::max(listIndex_ - 1, 0));
      return;
    case kDown:
      if (ListCount() > 0) Pick(std::min(listIndex_ + 1, ListCount() - 1));
      return;
    default:
      return;
  }
}

void ComboBox::OnCharTyped(std::string_view utf8) {
  const std::string typed = Printable(utf8);
  // Input made only of control characters changes nothing.
  if (!typed.empty()) ReplaceSelection(typed);
}

void ComboBox::OnGotFocus() {
  // Gaining focus selects the whole text.
  anchor_ = 0;
  caret_ = text_.size();
  Invalidate();
  Control::OnGotFocus();
}

void ComboBox::OnLostFocus() {
  // Losing focus closes an open list.
  CloseList();
  Invalidate();
  Control::OnLostFocus();
}

// Layout is in logical pixels shifted by the origin; the text, selection and caret are drawn in
// device pixels at the target's scale.
void ComboBox::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  Runtime& app = App();
  const auto inForm = [&](const PixelRect& area) {
    return PixelRect{area.x + originX, area.y + originY, area.width, area.height};
  };
  const PixelRect field = inForm(Field());
  target.Fill(Intersect(inForm({0, 0, Width(), Height()}), clip), app.ColourOf(kWindow));
  DrawSunkenBorder(app, target, inForm({0, 0, Width(), Height()}), clip);
  DrawButtonFace(app, target, inForm(DropButton()), buttonHeld_ || DroppedDown(), clip);
  DrawArrow(app, target, inForm(DropButton()), ArrowDirection::Down, Enabled(),
            buttonHeld_ || DroppedDown(), clip);

  const platform::NativeFont* font = OpenedFont();
  if (!font) return;
  // Keep the caret in view: the text slides left when it is wider than the field.
  const int caretX = font->MeasureText(std::string_view(text_).substr(0, caret_));
  const int room = std::max(field.width - 2 * kTextInset, 1);
  // Example: caretX 120, room 76, scroll_ 0 gives scroll_ 44, putting the caret at the right edge;
  // a caret left of scroll_ pulls it back.
  if (caretX - scroll_ > room) scroll_ = caretX - room;
  if (caretX < scroll_) scroll_ = caretX;
  // The text is set in the target's memory, at its density, where the layout above puts it.
  const int scale = target.Scale();
  // At scale 1 the measuring font draws; otherwise a font opened at that scale does.
  const platform::NativeFont* shown = scale == 1 ? font : app.FontFor(Font(), scale);
  if (!shown) return;
  const int lineHeight = shown->Metrics().height;
  const PixelRect textClip = target.ToDevice(Intersect(field, clip));
  const int textX = (field.x + kTextInset - scroll_) * scale;
  // Centres the line vertically in the field.
  const int top = field.y * scale + (field.height * scale - lineHeight) / 2;
  const bool focused = HasFocus();
  const Pixel ink = app.ColourOf(Enabled() ? kWindowText : kGreyText);
  DrawTextLine(target, *shown, text_, textX, top, ink, textClip);
  if (!focused) return;
  const std::string_view text(text_);
  if (SelLength() > 0) {
    const int from = textX + shown->MeasureText(text.substr(0, SelStart()));
    const int width = shown->MeasureText(text.substr(SelStart(), SelLength()));
    const PixelRect selected = Intersect({from, top, width, lineHeight}, textClip);
    // The selected part is filled and drawn again in highlight colours, cut to its own rectangle.
    target.FillDevice(selected, app.ColourOf(kHighlight));
    DrawTextLine(target, *shown, text.substr(SelStart(), SelLength()), from, top,
                 app.ColourOf(kHighlightText), selected);
  }
  const int caretAt = textX + shown->MeasureText(text.substr(0, caret_));
  // The caret is one logical pixel wide, that is `scale` device pixels.
  target.FillDevice(Intersect({caretAt, top, scale, lineHeight}, textClip),
                    app.ColourOf(kWindowText));
}

// Built for one opening: the highlight starts at the box's entry, rows take the font height (13
// without a font), 1 to kListRows of them, and the list sits just below the box with 2 pixels for
// its outline.
ComboList::ComboList(ComboBox& owner, Control& form)
    : Control(&form, owner.Name() + ".List"), owner_(owner), highlighted_(owner.ListIndex()) {
  const platform::NativeFont* font = owner.OpenedFont();
  rowHeight_ = font ? font->Metrics().height : 13;
  rows_ = std::clamp(owner.ListCount(), 1, ComboBox::kListRows);
  const PixelRect box = owner.AreaInForm();
  Move(box.x, box.y + box.height, box.width, rows_ * rowHeight_ + 2);
  if (owner.ListCount() > ComboBox::kListRows) {
    scrollBar_ = std::make_unique<VScrollBar>(this, Name() + ".Scroll");
    scrollBar_->takesFocus = false;
    scrollBar_->Move(Width() - 1 - kButtonWidth, 1, kButtonWidth, Height() - 2);
    // The bar's value is the top row; with 3 entries more than kListRows, Max is 3 so the last
    // page is full.
    scrollBar_->SetMax(owner.ListCount() - ComboBox::kListRows);
    scrollBar_->SetLargeChange(ComboBox::kListRows);
    scrollBar_->Change = [this] {
      topRow_ = scrollBar_->Value();
      Invalidate();
    };
  }
  // With no entry chosen (-1), row 0 is highlighted.
  Highlight(std::max(highlighted_, 0));
}

ComboList::~ComboList() = default;

const Control* ComboList::ScrollBar() const {
  return scrollBar_.get();
}

// Clamps into the entries and scrolls as little as needed: with 5 rows at top 0, highlighting 7
// makes the top 3; with a bar, the new top goes to the bar's value instead.
void ComboList::Highlight(int index) {
  if (owner_.ListCount() == 0) return;
  highlighted_ = std::clamp(index, 0, owner_.ListCount() - 1);
  // The highlighted row stays in view.
  int top = topRow_;
  if (highlighted_ < top) top = highlighted_;
  if (highlighted_ >= top + rows_) top = highlighted_ - rows_ + 1;
  if (scrollBar_) {
    scrollBar_->SetValue(top);
  } else {
    topRow_ = top;
  }
  Invalidate();
}

int ComboList::RowAt(int y) const {
  // Rows start below the one-pixel outline: with rowHeight_ 13, y 30 is row 2; y above the outline
  // or past the shown rows or entries gives -1.
  const int row = (y - 1) / rowHeight_;
  if (y < 1 || row >= rows_) return -1;
  const int index = topRow_ + row;
  return index < owner_.ListCount() ? index : -1;
}

void ComboList::OnMouseMove(int buttons, int shift, int x, int y) {
  Control::OnMouseMove(buttons, shift, x, y);
  // Hovering moves the highlight without picking.
  if (const int row = RowAt(y); row >= 0 && row != highlighted_) {
    highlighted_ = row;
    Invalidate();
  }
}

void ComboList::OnMouseUp(MouseButton button, int shift, int x, int y) {
  Control::OnMouseUp(button, shift, x, y);
  const int row = RowAt(y);
  // Only a left release on a row within the list's width picks.
  if (button == MouseButton::Left && row >= 0 && x >= 0 && x < Width()) owner_.Pick(row);
}

void ComboList::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  Runtime& app = App();
  const PixelRect all{originX, originY, Width(), Height()};
  target.Fill(Intersect(all, clip), app.ColourOf(kWindow));
  OutlineRect(target, all, app.ColourOf(kWindowFrame), clip);
  const int scale = target.Scale();
  const platform::NativeFont* font = app.FontFor(owner_.Font(), scale);
  if (!font) return;
  // Leaves room for the outline and, when present, the scroll bar.
  const int textWidth = Width() - 2 - (scrollBar_ ? kButtonWidth : 0);
  // Stops at the shown rows or the last entry, whichever comes first.
  for (int row = 0; row < rows_ && topRow_ + row < owner_.ListCount(); ++row) {
    const int index = topRow_ + row;
    const PixelRect area{originX + 1, originY + 1 + row * rowHeight_, textWidth, rowHeight_};
    const PixelRect rowClip = Intersect(area, clip);
    const bool highlighted = index == highlighted_;
    if (highlighted) target.Fill(rowClip, app.ColourOf(kHighlight));
    // Each row's text at the target's density, in the row's place there.
    const PixelRect shown = target.ToDevice(area);
    DrawTextLine(target, *font, owner_.List(index), shown.x + kTextInset * scale,
                 shown.y + (shown.height - font->Metrics().height) / 2,
                 app.ColourOf(highlighted ? kHighlightText : kWindowText),
                 target.ToDevice(rowClip));
  }
}

}  // namespace kel::forms
