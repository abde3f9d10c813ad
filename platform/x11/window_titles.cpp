/*
 * Reads and writes window titles and searches the top-level windows for one with a given title.
 * TitleOf prefers a UTF-8 _NET_WM_NAME and falls back to WM_NAME, which it decodes as Latin-1, as
 * UTF-8 or through Xlib; SetTitle writes both properties. TopLevelTitled checks each child of the
 * root and the client window that ClientBelow finds under it.
 */
#include "platform/x11/window_titles.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <deque>
#include <vector>

#include "platform/x11/error_trap.h"
#include "platform/x11/window_property.h"

namespace kel::platform::x11 {

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Latin-1 bytes are the first 256 code points, so each high byte becomes two UTF-8 bytes; 0xE9
// gives 0xC3 0xA9.
std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

std::optional<WindowProperty> ReadProperty(Display* display, Window window, Atom name) {
  // Reads up to 4096 longs (16 KiB) of any type.
  return ReadWindowProperty(display, window, name, AnyPropertyType, 4096);
}

// Text in a legacy encoding (compound text) is converted by Xlib.
std::optional<std::string> ConvertedByXlib(Display* display, const WindowProperty& property) {
  XTextProperty text{};
  text.value = reinterpret_cast<unsigned char*>(const_cast<char*>(property.bytes.data()));
  text.encoding = property.type;
  text.format = property.format;
  text.nitems = property.bytes.size();
  char** list = nullptr;
  int count = 0;
  // A negative result is a failure; a positive one counts characters that could not be converted
  // and is still accepted.
  if (Xutf8TextPropertyToTextList(display, &text, &list, &count) < Success || count < 1) {
    return std::nullopt;
  }
  std::string out = list[0];
  XFreeStringList(list);
  return out;
}

}  // namespace

// Searches breadth-first from the frame: the nearest window that carries the wmState property is
// the one returned. Windows whose tree cannot be read are skipped.
std::optional<Window> ClientBelow(const Connection& connection, Window frame) {
  std::deque<Window> queue{frame};
  while (!queue.empty()) {
    const Window window = queue.front();
    queue.pop_front();
    if (ReadProperty(connection.display(), window, connection.atoms().wmState)) return window;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(connection.display(), window, &root, &parent, &children, &count)) continue;
    for (unsigned i = 0; i < count; ++i) queue.push_back(children[i]);
    if (children != nullptr) XFree(children);
  }
  return std::nullopt;
}

void SetTitle(const Connection& connection, Window window, std::string_view utf8) {
  Display* display = connection.display();
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const int length = static_cast<int>(utf8.size());
  XChangeProperty(display, window, connection.atoms().netWmName, connection.atoms().utf8String, 8,
                  PropModeReplace, bytes, length);
  // WM_NAME is typed STRING only for pure ASCII, where Latin-1 and UTF-8 agree; other text is
  // typed UTF8_STRING so it is not misread as Latin-1.
  const Atom legacyType = IsAscii(utf8) ? XA_STRING : connection.atoms().utf8String;
  XChangeProperty(display, window, XA_WM_NAME, legacyType, 8, PropModeReplace, bytes, length);
}

std::optional<std::string> TitleOf(const Connection& connection, Window window) {
  Display* display = connection.display();
  if (auto name = ReadProperty(display, window, connection.atoms().netWmName)) {
    // A _NET_WM_NAME of any other type is ignored, and WM_NAME is tried.
    if (name->type == connection.atoms().utf8String) return name->bytes;
  }
  auto name = ReadProperty(display, window, XA_WM_NAME);
  if (!name || name->format != 8) return std::nullopt;
  if (name->type == XA_STRING) return Latin1ToUtf8(name->bytes);
  if (name->type == connection.atoms().utf8String) return name->bytes;
  return ConvertedByXlib(display, *name);
}

bool TopLevelTitled(const Connection& connection, std::string_view utf8) {
  Display* display = connection.display();
  // Windows may vanish while we look; their errors only mean "not this one".
  ErrorTrap trap(display);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, connection.root(), &root, &parent, &children, &count)) return false;
  // The children are copied so that Xlib's list can be freed before the requests for each window.
  const std::vector<Window> topLevel(children, children + count);
  if (children != nullptr) XFree(children);
  for (const Window window : topLevel) {
    if (TitleOf(connection, window) == utf8) return true;
    const std::optional<Window> client = ClientBelow(connection, window);
    // The frame's own title is tried first, then its client's; a client that is the frame itself
    // is not checked again.
    if (client && *client != window && TitleOf(connection, *client) == utf8) return true;
  }
  return false;
}

}  // namespace kel::platform::x11
