// An editable combo box: a text field with a drop-down list of our own drawing.
//
// The field has a caret and a selection: Left and Right move the caret (with Shift they extend
// the selection), Home and End go to the ends, Backspace and Delete remove the selection or
// one character, typed text replaces the selection. Everything is selected when the focus
// arrives. Up and Down pick the entry before or after the current one.
//
// The list opens from the drop-down button, F4 or Alt+Down: at most 8 rows, with a scroll bar
// when there are more entries. A click on a row or Enter picks it (its text goes into the
// field, selected, and Click runs); Escape, F4, a click outside it or the window losing the
// keyboard close it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace kel::forms {

class ComboList;

class ComboBox : public Control {
 public:
  ComboBox(Control* parent, std::string name);
  ~ComboBox() override;

  const std::string& Text() const { return text_; }
  // Sets the field's text with the caret at its end (Change runs when it differs).
  void SetText(std::string text);

  void AddItem(std::string item);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  // The entry's text; a Failure outside 0..ListCount-1.
  const std::string& List(int index) const;
  // The entry whose text the field shows, or -1.
  int ListIndex() const { return listIndex_; }
  // -1 or an entry: the field takes its text. Anything else is a Failure.
  void SetListIndex(int index);

  // The selection in bytes of the text; the caret is at its moving end.
  std::size_t SelStart() const { return std::min(anchor_, caret_); }
  std::size_t SelLength() const { return anchor_ > caret_ ? anchor_ - caret_ : caret_ - anchor_; }
  std::string SelText() const { return text_.substr(SelStart(), SelLength()); }
  std::size_t Caret() const { return caret_; }
  void Select(std::size_t start, std::size_t length);

  // The font of the field and the list; until one is set, the form's.
  platform::FontSpec Font() const;
  void SetFont(const platform::FontSpec& font);

  bool DroppedDown() const;
  void OpenList();
  void CloseList();
  // The list as it is drawn now, nullptr when closed (for tests).
  const ComboList* OpenedList() const;

  // The field's text changed by the user.
  std::function<void()> Change;

  bool CanTakeFocus() const override { return true; }
  bool Windowed() const override { return true; }

  void OnMouseDown(MouseButton button, int shift, int x, int y) override;
  void OnMouseMove(int buttons, int shift, int x, int y) override;
  void OnMouseUp(MouseButton button, int shift, int x, int y) override;
  void OnKeyDown(int keyCode, int shift) override;
  // Click runs when an entry is picked, not for any press and release.
  void OnClick() override {}
  void OnCharTyped(std::string_view utf8) override;
  void OnGotFocus() override;
  void OnLostFocus() override;

  // The drop-down button's place, in the box's pixels.
  PixelRect DropButton() const;
  static constexpr int kListRows = 8;

 protected:
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;
  bool Opaque() const override { return true; }

 private:
  friend class ComboList;
  void Pick(int index);
  void ReplaceSelection(std::string_view with);
  void MoveCaret(std::size_t to, bool extend);
  void TextChanged();
  std::size_t OffsetAt(int x) const;
  PixelRect Field() const;
  const platform::NativeFont* OpenedFont() const;

  std::string text_;
  std::vector<std::string> items_;
  int listIndex_ = -1;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  int scroll_ = 0;
  bool selecting_ = false;
  bool buttonHeld_ = false;
  std::optional<platform::FontSpec> font_;
  std::unique_ptr<ComboList> list_;
};

// The open list of a combo box: a control on the form, above every other one.
class ComboList : public Control {
 public:
  ComboList(ComboBox& owner, Control& form);
  ~ComboList() override;

  int Rows() const { return rows_; }
  int RowHeight() const { return rowHeight_; }
  int TopRow() const { return topRow_; }
  int Highlighted() const { return highlighted_; }
  void Highlight(int index);
  const Control* ScrollBar() const;

  void OnMouseMove(int buttons, int shift, int x, int y) override;
  void OnMouseUp(MouseButton button, int shift, int x, int y) override;

 protected:
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;
  bool Opaque() const override { return true; }

 private:
  int RowAt(int y) const;

  ComboBox& owner_;
  int rows_;
  int rowHeight_;
  int topRow_ = 0;
  int highlighted_;
  std::unique_ptr<class VScrollBar> scrollBar_;
};

}  // namespace kel::forms
