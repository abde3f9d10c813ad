// Where a display inside a screen-saver host's window finds the desktop. The host has covered
// the screen before it starts us, so reading the screen would give the host's black window;
// the desktop comes instead from pictures of it that others keep, tried in order: the host's
// own screenshot, the wallpaper, the screen itself. Each port lists the sources it has; which
// source serves and which part of its picture the window shows is decided here, for every port.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "platform/platform.h"

namespace kel::platform {

// A picture of the whole screen that something keeps: a host's screenshot, the desktop's
// wallpaper, the screen as it is now.
class DesktopSource {
 public:
  virtual ~DesktopSource() = default;
  // The size of the picture; nothing when the source has none to give.
  virtual std::optional<PixelSize> PictureSize() = 0;
  // Reads `part` of the picture into `into`, which is exactly as large. False when the picture
  // cannot be read (gone since it was measured, say): the next source is tried then.
  virtual bool Read(PixelRect part, PixelTarget into) = 0;
};

// Which part of a picture of the screen a window shows, and where in the window it goes; the
// part is scaled to the place when their sizes differ.
struct DesktopFit {
  PixelRect part;
  PixelRect place;
  friend bool operator==(const DesktopFit&, const DesktopFit&) = default;
};

// How a window at `window` on a screen of `screen` shows a picture of the screen:
//  - a picture of the window's own size is the window's own: shown whole, as it is;
//  - a window that is not much smaller than the screen shows the part of the picture under
//    it, as it lies on the screen, when the picture reaches that far;
//  - any other (a settings program's preview, or a picture that is too small) shows the whole
//    picture fitted inside the window, its proportions kept: a preview looks like the full run
//    in small. Black around it.
// Nothing only for an empty picture or window.
std::optional<DesktopFit> FitDesktop(PixelSize picture, PixelRect window, PixelSize screen);

// Fills `into` (the window's size) from the first source that has a picture and reads it;
// black wherever that picture does not reach. Returns the index of the source shown, nothing
// when none could be (`into` is black then).
std::optional<std::size_t> ShowDesktopFrom(std::span<DesktopSource* const> sources,
                                           PixelRect window, PixelSize screen, PixelTarget into);

}  // namespace kel::platform
