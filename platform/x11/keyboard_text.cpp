/*
 * Turns X key presses into UTF-8 text. The constructor opens an input method and one input context
 * for the window; if either fails, both handles stay null and Lookup falls back to XLookupString.
 * The window must select the events EventMask reports and pass focus changes to Focus, and Lookup
 * then reads each key event through the context. Before the first input method opens, the
 * character locale is switched once per process.
 */
#include "platform/x11/keyboard_text.h"

#include <X11/Xlocale.h>
#include <X11/Xutil.h>

#include <clocale>
#include <vector>

#include "platform/utf8.h"

namespace kel::platform::x11 {

namespace {

// The input method follows the user's locale for its character handling; the program's
// own text handling does not depend on it (numbers keep the C locale).
void UseTheUsersCharacterLocale() {
  // The lambda initialises a function-local static, so its body runs on the first call only and
  // later windows leave the locale alone.
  static const bool once = [] {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = current != nullptr ? current : "C";
    // If the user's locale cannot be set, or Xlib cannot handle it, the previous LC_CTYPE is
    // restored so that input methods open under a locale Xlib supports.
    if (std::setlocale(LC_CTYPE, "") == nullptr || !XSupportsLocale()) {
      std::setlocale(LC_CTYPE, before.c_str());
    }
    XSetLocaleModifiers("");
    return true;
  }();
  (void)once;
}

// Without an input method: the Latin-1 byte, or the Unicode value a keysym carries.
std::string TextOfKeysym(KeySym symbol, const char* latin1, int length) {
  // Keysyms in this range carry a Unicode code point plus 0x01000000; for example, 0x010020AC
  // gives U+20AC.
  if (symbol >= 0x01000100 && symbol <= 0x0110FFFF) {
    return EncodeUtf8(static_cast<char32_t>(symbol - 0x01000000));
  }
  std::string text;
  // A Latin-1 byte equals its code point, so each byte is encoded to UTF-8 on its own; bytes above
  // 0x7F become two UTF-8 bytes.
  for (int i = 0; i < length; ++i) text += EncodeUtf8(static_cast<unsigned char>(latin1[i]));
  return text;
}

}  // namespace

KeyboardText::KeyboardText(Display* display, Window window) {
  UseTheUsersCharacterLocale();
  method_ = XOpenIM(display, nullptr, nullptr, nullptr);
  // With no input method, context_ stays null, and that null is the one test every other member
  // makes.
  if (method_ == nullptr) return;
  context_ = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                       window, XNFocusWindow, window, nullptr);
  if (context_ == nullptr) {
    // A context that cannot be made also closes the method, keeping both handles null together.
    XCloseIM(method_);
    method_ = nullptr;
  }
}

KeyboardText::~KeyboardText() {
  if (context_ != nullptr) XDestroyIC(context_);
  if (method_ != nullptr) XCloseIM(method_);
}

long KeyboardText::EventMask() const {
  long mask = 0;
  // Without a context the mask is zero, so adding it to the window's selection changes nothing.
  if (context_ != nullptr) XGetICValues(context_, XNFilterEvents, &mask, nullptr);
  return mask;
}

void KeyboardText::Focus(bool hasKeyboard) {
  if (context_ == nullptr) return;
  if (hasKeyboard) {
    XSetICFocus(context_);
  } else {
    XUnsetICFocus(context_);
  }
}

TypedKey KeyboardText::Lookup(XKeyEvent& key) {
  TypedKey typed;
  if (context_ == nullptr) {
    char latin1[32];
    const int length = XLookupString(&key, latin1, sizeof latin1, &typed.symbol, nullptr);
    typed.text = TextOfKeysym(typed.symbol, latin1, length);
    return typed;
  }
  std::vector<char> buffer(64);
  Status status = 0;
  int length = Xutf8LookupString(context_, &key, buffer.data(), static_cast<int>(buffer.size()),
                                 &typed.symbol, &status);
  // On overflow, length holds the number of bytes needed. The buffer grows to that plus one, and
  // the same event is looked up again.
  if (status == XBufferOverflow) {
    buffer.resize(static_cast<std::size_t>(length) + 1);
    length = Xutf8LookupString(context_, &key, buffer.data(), static_cast<int>(buffer.size()),
                               &typed.symbol, &status);
  }
  if (status == XLookupChars || status == XLookupBoth) typed.text.assign(buffer.data(), length);
  // The keysym is kept only when the status says one was returned; composed text alone leaves
  // NoSymbol.
  if (status != XLookupKeySym && status != XLookupBoth) typed.symbol = NoSymbol;
  return typed;
}

}  // namespace kel::platform::x11
