// Typed text through the X input method, so composed and input-method text arrives as the
// user meant it. Without an input method, the key's own character is the text.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace kel::platform::x11 {

struct TypedKey {
  KeySym symbol = NoSymbol;
  std::string text;  // UTF-8; empty for keys that type nothing
};

class KeyboardText {
 public:
  KeyboardText(Display* display, Window window);
  ~KeyboardText();
  KeyboardText(const KeyboardText&) = delete;
  KeyboardText& operator=(const KeyboardText&) = delete;

  // Events the input method needs the window to select.
  long EventMask() const;
  void Focus(bool hasKeyboard);
  TypedKey Lookup(XKeyEvent& key);

 private:
  XIM method_ = nullptr;
  XIC context_ = nullptr;
};

}  // namespace kel::platform::x11
