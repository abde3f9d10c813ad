/*
 * Holds one fixed-size XImage that carries pixels between the program's 0xRRGGBB buffers and X
 * drawables. The constructor prefers a MIT-SHM segment and falls back to a plain client-side
 * image; when neither can be made, every method does nothing. Write and CopyRows convert between
 * program pixels and the image: they copy whole rows when the image already has the program's
 * 32-bit layout, and otherwise go pixel by pixel through the visual's masks. PutAt and Read move
 * the image to and from the server.
 */
#include "platform/x11/screen_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/damage.h"
#include "platform/posix/whole_pages.h"
#include "platform/x11/error_trap.h"

namespace kel::platform::x11 {

namespace {

// Position of the lowest set bit and the width of a colour mask, to place 8-bit channels.
struct Channel {
  int shift = 0;
  int bits = 0;
};

Channel ChannelOf(unsigned long mask) {
  if (mask == 0) return {};
  // A mask of 0xF800, as for a 5-6-5 red channel, gives shift 11 and 5 bits.
  return {std::countr_zero(mask), std::popcount(mask)};
}

unsigned long Encode(Pixel pixel, const XImage& image) {
  unsigned long out = 0;
  const unsigned long masks[3] = {image.red_mask, image.green_mask, image.blue_mask};
  for (int c = 0; c < 3; ++c) {
    const Channel channel = ChannelOf(masks[c]);
    if (channel.bits == 0) continue;
    const unsigned long top = (1UL << channel.bits) - 1;
    // For c = 0, 1 and 2 the byte is taken from bits 16, 8 and 0 of the pixel, that is red, green
    // and blue.
    const unsigned long value = (pixel >> (16 - 8 * c)) & 0xFF;
    // Scales 0..255 to the channel's range, rounding. Red 200 into 5 bits gives (200·31 + 127) /
    // 255 = 6327 / 255 = 24, which is then moved up to the mask's position.
    out |= ((value * top + 127) / 255) << channel.shift;
  }
  return out;
}

Pixel Decode(unsigned long value, const XImage& image) {
  Pixel out = 0;
  const unsigned long masks[3] = {image.red_mask, image.green_mask, image.blue_mask};
  for (int c = 0; c < 3; ++c) {
    const Channel channel = ChannelOf(masks[c]);
    if (channel.bits == 0) continue;
    const unsigned long top = (1UL << channel.bits) - 1;
    const unsigned long part = (value & masks[c]) >> channel.shift;
    // This reverses the scaling, rounding to nearest. The 5-bit value 24 gives (24·255 + 15) / 31
    // = 6135 / 31 = 197, not 200, because the narrower channel loses precision.
    out |= static_cast<Pixel>((part * 255 + top / 2) / top) << (16 - 8 * c);
  }
  return out;
}

}  // namespace

ScreenImage::ScreenImage(Display* display, Visual* visual, int depth, PixelSize size)
    : display_(display), size_{std::max(size.width, 1), std::max(size.height, 1)} {
  if (!CreateShared(visual, depth)) CreatePlain(visual, depth);
}

ScreenImage::~ScreenImage() {
  if (image_ == nullptr) return;
  if (shared_) {
    // The segment is detached, and the server synced, before the memory is unmapped, so the server
    // has let go of it first.
    if (attached_) {
      XShmDetach(display_, &segment_);
      XSync(display_, False);
    }
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
  } else {
    XDestroyImage(image_);  // frees the pixels too
  }
}

bool ScreenImage::CreateShared(Visual* visual, int depth) {
  // Too small to be worth a segment of its own.
  if (static_cast<long long>(size_.width) * size_.height < 4096) return false;
  if (!XShmQueryExtension(display_)) return false;
  // With null data, XShmCreateImage only lays out the image; the segment is then sized from its
  // bytes_per_line times its height.
  XImage* image =
      XShmCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment_,
                      static_cast<unsigned>(size_.width), static_cast<unsigned>(size_.height));
  if (image == nullptr) return false;
  const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  // Mode 0600 limits the segment to the owning user.
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image);
    return false;
  }
  // shmat reports failure as (void*)-1, not null.
  segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return false;
  }
  image->data = segment_.shmaddr;
  segment_.readOnly = False;
  posix::PrepareForWriting(segment_.shmaddr, bytes);
  bool attached = false;
  {
    // A server on another machine cannot see our memory and refuses the attach.
    ErrorTrap trap(display_);
    attached = XShmAttach(display_, &segment_) && !trap.Failed();
  }
  // Marked for removal now, so the segment goes away with the process whatever happens.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  // When the attach is refused, the segment is already marked for removal, so detaching it here
  // frees it.
  if (!attached) {
    XDestroyImage(image);
    shmdt(segment_.shmaddr);
    return false;
  }
  image_ = image;
  shared_ = true;
  attached_ = true;
  return true;
}

void ScreenImage::CreatePlain(Visual* visual, int depth) {
  // With null data and bytes_per_line 0, Xlib computes the row length with 32-bit padding; the
  // pixels are allocated below, zeroed.
  XImage* image =
      XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                   static_cast<unsigned>(size_.width), static_cast<unsigned>(size_.height), 32, 0);
  if (image == nullptr) return;
  const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  image->data = static_cast<char*>(std::calloc(bytes, 1));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return;
  }
  image_ = image;
}

bool ScreenImage::NativeLayout() const {
  // True when every pixel is a 32-bit word laid out as the program's own pixels, in the host's
  // byte order, so rows can be copied without conversion.
  const bool hostLittle = std::endian::native == std::endian::little;
  return image_->bits_per_pixel == 32 && image_->red_mask == 0xFF0000 &&
         image_->green_mask == 0xFF00 && image_->blue_mask == 0xFF &&
         (image_->byte_order == LSBFirst) == hostLittle;
}

void ScreenImage::Write(PixelView source, PixelRect area) {
  if (image_ == nullptr || source.pixels == nullptr) return;
  // The area is clipped to both the image and the source, and the same coordinates address both.
  // For example, an area at x = -5, 20 wide, over a 10-wide image writes columns 0 to 9.
  area = Intersect(Intersect(area, {0, 0, size_.width, size_.height}),
                   {0, 0, source.width, source.height});
  if (area.Empty()) return;
  for (int y = area.y; y < area.y + area.height; ++y) {
    const Pixel* from = source.pixels + static_cast<std::ptrdiff_t>(y) * source.stride + area.x;
    if (NativeLayout()) {
      char* to = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line +
                 static_cast<std::ptrdiff_t>(area.x) * 4;
      std::memcpy(to, from, static_cast<std::size_t>(area.width) * sizeof(Pixel));
    } else {
      for (int x = 0; x < area.width; ++x) {
        XPutPixel(image_, area.x + x, y, Encode(from[x], *image_));
      }
    }
  }
}

bool ScreenImage::PutAt(Drawable target, GC gc, PixelRect area, PixelPoint to, bool notify) {
  if (image_ == nullptr) return false;
  const PixelRect inside = Intersect(area, {0, 0, size_.width, size_.height});
  if (inside.Empty()) return false;
  // The destination shifts by as much as the area was clipped. An area starting at x = -3 and
  // drawn to 100 puts image column 0 at 103.
  to = {to.x + inside.x - area.x, to.y + inside.y - area.y};
  const auto w = static_cast<unsigned>(inside.width);
  const auto h = static_cast<unsigned>(inside.height);
  if (shared_) {
    XShmPutImage(display_, target, gc, image_, inside.x, inside.y, to.x, to.y, w, h,
                 notify ? True : False);
    // With notify set, the server sends a completion event, and the true result tells the caller
    // to wait for it before changing the shared pixels again.
    return notify;
  }
  // Xlib copies the pixels into the request: the picture is free again at once.
  XPutImage(display_, target, gc, image_, inside.x, inside.y, to.x, to.y, w, h);
  return false;
}

bool ScreenImage::Read(Drawable source, int x, int y) {
  if (image_ == nullptr) return false;
  ErrorTrap trap(display_);
  if (shared_) {
    // The shared read fills the whole image from (x, y) of the source straight into the segment.
    if (!XShmGetImage(display_, source, image_, x, y, AllPlanes)) return false;
    return !trap.Failed();
  }
  // XGetSubImage writes into the existing image at its origin, so no second image is made.
  XImage* got = XGetSubImage(display_, source, x, y, static_cast<unsigned>(size_.width),
                             static_cast<unsigned>(size_.height), AllPlanes, ZPixmap, image_, 0, 0);
  return got != nullptr && !trap.Failed();
}

void ScreenImage::CopyRows(int fromRow, int rows, PixelTarget target, int toRow) const {
  if (image_ == nullptr) return;
  const int width = std::min(size_.width, target.width);
  for (int y = 0; y < rows; ++y) {
    // The copy ends at the first row that falls outside either the image or the target.
    if (fromRow + y >= size_.height || toRow + y >= target.height) return;
    Pixel* to = target.pixels + static_cast<std::ptrdiff_t>(toRow + y) * target.stride;
    if (NativeLayout()) {
      const auto* from = reinterpret_cast<const Pixel*>(
          image_->data + static_cast<std::ptrdiff_t>(fromRow + y) * image_->bytes_per_line);
      // Masking keeps only the 0xRRGGBB bits and clears whatever the server left in the top byte.
      for (int x = 0; x < width; ++x) to[x] = from[x] & 0xFFFFFF;
    } else {
      for (int x = 0; x < width; ++x) to[x] = Decode(XGetPixel(image_, x, fromRow + y), *image_);
    }
  }
}

}  // namespace kel::platform::x11
