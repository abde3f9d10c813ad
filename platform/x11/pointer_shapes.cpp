/*
 * Makes the cursor for each pointer shape on its first request and keeps it in that shape's slot
 * until the object is destroyed. The theme's named cursor is tried first, then the core cursor
 * font's glyph.
 */
#include "platform/x11/pointer_shapes.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

namespace kel::platform::x11 {

namespace {

struct ShapeNames {
  const char* themeName;
  unsigned fontShape;
};

// Arrow, like any value outside the named cases, falls through to the left_ptr pair.
ShapeNames NamesOf(PointerShape shape) {
  switch (shape) {
    case PointerShape::Busy:
      return {"watch", XC_watch};
    case PointerShape::Hand:
      return {"hand2", XC_hand2};
    case PointerShape::Arrow:
      break;
  }
  return {"left_ptr", XC_left_ptr};
}

// The enum value is the slot number. The at call throws for a value beyond the array's three
// slots.
std::size_t SlotOf(PointerShape shape) {
  return static_cast<std::size_t>(shape);
}

}  // namespace

PointerShapes::~PointerShapes() {
  for (const Cursor cursor : loaded_) {
    if (cursor != None) XFreeCursor(display_, cursor);
  }
}

Cursor PointerShapes::CursorFor(PointerShape shape) {
  Cursor& cursor = loaded_.at(SlotOf(shape));
  if (cursor != None) return cursor;
  const ShapeNames names = NamesOf(shape);
  cursor = XcursorLibraryLoadCursor(display_, names.themeName);
  // If both loaders fail, None is stored, so the next call tries again.
  if (cursor == None) cursor = XCreateFontCursor(display_, names.fontShape);
  return cursor;
}

}  // namespace kel::platform::x11
