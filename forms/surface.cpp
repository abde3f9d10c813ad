#include "forms/surface.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace kel::forms {

namespace {

// Black is what fresh pages hold: a black surface touches no memory until it is drawn on, so a
// hidden picture box that is never used costs nothing.
std::shared_ptr<Pixel> NewPixels(std::size_t count, Pixel fill) {
  if (count == 0) return nullptr;
  auto* pixels = static_cast<Pixel*>(fill == 0 ? std::calloc(count, sizeof(Pixel))
                                               : std::malloc(count * sizeof(Pixel)));
  if (pixels == nullptr) throw std::bad_alloc();
  if (fill != 0) std::fill_n(pixels, count, fill);
  return std::shared_ptr<Pixel>(pixels, [](Pixel* p) { std::free(p); });
}

}  // namespace

Surface::Surface(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_(width_),
      storage_(NewPixels(static_cast<std::size_t>(width_) * height_, fill)),
      content_(std::make_shared<Content>(Content{fill})),
      data_(storage_.get()) {}

Surface::Surface(platform::SharedPixels lent)
    : width_(std::max(lent.width, 0)),
      height_(std::max(lent.height, 0)),
      stride_(lent.stride),
      storage_(std::move(lent.pixels)),
      content_(
          std::make_shared<Content>(Content{lent.black ? std::optional<Pixel>(0) : std::nullopt})),
      data_(storage_.get()),
      pinned_(true) {}

Surface Surface::Copy() const {
  Surface copy(*this);
  if (copy.storage_ == storage_) copy.OwnPixels();
  return copy;
}

Surface Surface::Holding(platform::SharedPixels pixels) {
  Surface held(std::move(pixels));
  held.pinned_ = false;
  return held;
}

Surface::Surface(const Surface& other)
    : stretchMode(other.stretchMode),
      width_(other.width_),
      height_(other.height_),
      stride_(other.stride_),
      scale_(other.scale_),
      storage_(other.storage_),
      content_(other.content_),
      data_(other.data_),
      extents_(other.extents_) {
  // A copy of a window's buffer must not draw on the screen.
  if (other.pinned_) OwnPixels();
}

Surface& Surface::operator=(const Surface& other) {
  if (this != &other) *this = Surface(other);
  return *this;
}

Surface::Surface(Surface&& other) noexcept : drawn_(std::move(other.drawn_)) {
  *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept {
  stretchMode = other.stretchMode;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  stride_ = std::exchange(other.stride_, 0);
  scale_ = std::exchange(other.scale_, 1);
  storage_ = std::move(other.storage_);
  content_ = std::move(other.content_);
  data_ = std::exchange(other.data_, nullptr);
  pinned_ = std::exchange(other.pinned_, false);
  extents_ = std::move(other.extents_);
  return *this;
}

void Surface::OwnPixels() {
  auto own = NewPixels(static_cast<std::size_t>(width_) * height_, 0);
  for (int y = 0; y < height_; ++y) {
    std::copy_n(data_ + static_cast<std::ptrdiff_t>(y) * stride_, width_,
                own.get() + static_cast<std::ptrdiff_t>(y) * width_);
  }
  storage_ = std::move(own);
  content_ = std::make_shared<Content>(content_ ? *content_ : Content{});
  data_ = storage_.get();
  stride_ = width_;
  pinned_ = false;
}

std::vector<Pixel> Surface::Pixels() const {
  std::vector<Pixel> pixels(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    std::copy_n(Row(y), width_, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
  return pixels;
}

void Surface::Resize(int width, int height, Pixel fill) {
  Surface resized(width, height, fill);
  const int keepWidth = std::min(width_, resized.width_);
  for (int y = 0; y < std::min(height_, resized.height_); ++y) {
    std::copy_n(std::as_const(*this).Row(y), keepWidth, resized.Row(y));
  }
  width_ = resized.width_;
  height_ = resized.height_;
  stride_ = resized.stride_;
  storage_ = std::move(resized.storage_);
  content_ = std::move(resized.content_);
  data_ = storage_.get();
  pinned_ = false;
}

void Surface::DrawInto(const Surface& other) {
  scale_ = other.scale_;
  width_ = other.width_;
  height_ = other.height_;
  stride_ = other.stride_;
  storage_ = other.storage_;
  content_ = other.content_;
  data_ = other.data_;
  pinned_ = true;
}

void Surface::FillDevice(const PixelRect& area, Pixel colour) {
  const PixelRect clipped = Intersect(area, {0, 0, width_, height_});
  if (clipped.Empty()) return;
  const bool whole = clipped == PixelRect{0, 0, width_, height_};
  // Filled with that colour already: the pages stay untouched.
  if (!whole || !content_ || content_->uniform != colour) {
    for (int y = clipped.y; y < clipped.y + clipped.height; ++y) {
      std::fill_n(Row(y) + clipped.x, clipped.width, colour);
    }
    if (whole && content_) content_->uniform = colour;
  }
  Touch(clipped);
}

platform::SharedPixels Surface::Shared() {
  Row(0);  // the pixels become the surface's own before anyone writes them
  return {storage_, width_, height_, stride_};
}

void Surface::SetPixel(int x, int y, Pixel colour) {
  if (scale_ != 1) return Fill({x, y, 1, 1}, colour);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Row(y)[x] = colour;
  Touch({x, y, 1, 1});
}

namespace {

// The smallest rectangle holding every pixel that is not `background`.
PixelRect BoundsOfPixelsOtherThan(const Surface& surface, Pixel background) {
  int left = surface.Width(), top = surface.Height(), right = 0, bottom = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    const Pixel* row = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x) {
      if (row[x] == background) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  if (right <= left) return {};
  return {left, top, right - left, bottom - top};
}

// One row of an operation; the operation is a template argument so each loop vectorises.
template <RasterOp op>
inline void Combine(Pixel& destination, Pixel source) {
  if constexpr (op == RasterOp::SrcCopy) {
    destination = source;
  } else if constexpr (op == RasterOp::SrcAnd) {
    destination &= source;
  } else {
    destination ^= source;
  }
}

template <RasterOp op>
void CombineRow(Pixel* out, const Pixel* in, int count) {
  for (int i = 0; i < count; ++i) Combine<op>(out[i], in[i]);
}

template <RasterOp op>
void CombineRowReversed(Pixel* out, const Pixel* inLast, int count) {
  for (int i = 0; i < count; ++i) Combine<op>(out[i], inLast[-i]);
}

template <RasterOp op>
void CombineRowMapped(Pixel* out, const Pixel* in, const int* columns, int count) {
  for (int i = 0; i < count; ++i) {
    if (columns[i] >= 0) Combine<op>(out[i], in[columns[i]]);
  }
}

// Which source index feeds destination index j (counted from the rectangle's start edge) when
// `extent` destination pixels show `sourceExtent` source pixels; negative extents run backwards.
struct AxisMap {
  int destinationStart;  // first destination pixel of the rectangle, lowest coordinate
  int length;            // destination pixels
  bool reversed;         // destination runs against the source
  int sourceStart;
  int sourceLength;  // may be negative: the source is read backwards

  AxisMap(int position, int extent, int sourcePosition, int sourceExtent)
      : destinationStart(extent < 0 ? position + extent : position),
        length(std::abs(extent)),
        reversed((extent < 0) != (sourceExtent < 0)),
        sourceStart(sourceExtent < 0 ? sourcePosition + sourceExtent : sourcePosition),
        sourceLength(std::abs(sourceExtent)) {}

  bool OneToOne() const { return length == sourceLength; }

  // The destination pixels [from, to) that show the source pixels [sourceFrom, sourceTo), for a
  // map that neither scales nor leaves the rectangle.
  std::pair<int, int> DestinationOf(int sourceFrom, int sourceTo) const {
    sourceFrom = std::max(sourceFrom, sourceStart) - sourceStart;
    sourceTo = std::min(sourceTo, sourceStart + sourceLength) - sourceStart;
    if (sourceTo <= sourceFrom) return {destinationStart, destinationStart};
    if (reversed)
      return {destinationStart + length - sourceTo, destinationStart + length - sourceFrom};
    return {destinationStart + sourceFrom, destinationStart + sourceTo};
  }

  // Destination coordinate d in [destinationStart, destinationStart + length).
  int SourceOf(int d) const {
    int j = d - destinationStart;
    if (reversed) j = length - 1 - j;
    const long long scaled = (2LL * j + 1) * sourceLength / (2LL * length);
    return sourceStart + static_cast<int>(scaled);
  }
};

template <RasterOp op>
void Blit(Surface& destination, const AxisMap& xs, const AxisMap& ys, const Surface& source) {
  if (xs.length == 0 || ys.length == 0 || xs.sourceLength == 0 || ys.sourceLength == 0) return;
  PixelRect area = Intersect({xs.destinationStart, ys.destinationStart, xs.length, ys.length},
                             {0, 0, destination.DeviceWidth(), destination.DeviceHeight()});
  // Where the source is white (AND) or black (XOR) the destination stays as it is: leave those
  // parts out, which also keeps the damage to the skeleton's own extent.
  if (const auto changing = source.ChangingArea(op); changing && xs.OneToOne() && ys.OneToOne()) {
    const auto [left, right] = xs.DestinationOf(changing->x, changing->x + changing->width);
    const auto [top, bottom] = ys.DestinationOf(changing->y, changing->y + changing->height);
    area = Intersect(area, {left, top, right - left, bottom - top});
  }
  if (area.Empty()) return;

  // At the source's own width each row is one run, forwards or mirrored; other widths scale
  // through a column table made once per call (-1 marks a column off the source).
  const int firstColumn = xs.SourceOf(area.x);
  const int lastColumn = xs.SourceOf(area.x + area.width - 1);
  const bool oneRun = xs.length == xs.sourceLength && firstColumn >= 0 && lastColumn >= 0 &&
                      firstColumn < source.DeviceWidth() && lastColumn < source.DeviceWidth();
  std::vector<int> columns;
  if (!oneRun) {
    columns.resize(area.width);
    for (int i = 0; i < area.width; ++i) {
      const int sx = xs.SourceOf(area.x + i);
      columns[i] = (sx >= 0 && sx < source.DeviceWidth()) ? sx : -1;
    }
  }

  for (int y = area.y; y < area.y + area.height; ++y) {
    const int sy = ys.SourceOf(y);
    if (sy < 0 || sy >= source.DeviceHeight()) continue;
    Pixel* out = destination.Row(y) + area.x;
    const Pixel* in = source.Row(sy);
    if (!oneRun) {
      CombineRowMapped<op>(out, in, columns.data(), area.width);
    } else if (xs.reversed) {
      CombineRowReversed<op>(out, in + firstColumn, area.width);
    } else {
      CombineRow<op>(out, in + firstColumn, area.width);
    }
  }
  destination.Touch(area);
}

void Blit(Surface& destination, const AxisMap& xs, const AxisMap& ys, const Surface& source,
          RasterOp op) {
  switch (op) {
    case RasterOp::SrcCopy:
      return Blit<RasterOp::SrcCopy>(destination, xs, ys, source);
    case RasterOp::SrcAnd:
      return Blit<RasterOp::SrcAnd>(destination, xs, ys, source);
    case RasterOp::SrcInvert:
      return Blit<RasterOp::SrcInvert>(destination, xs, ys, source);
  }
}

}  // namespace

void BitBlt(Surface& destination, int x, int y, int width, int height, const Surface& source,
            int sourceX, int sourceY, RasterOp op) {
  if (width <= 0 || height <= 0) return;
  StretchBlt(destination, x, y, width, height, source, sourceX, sourceY, width, height, op);
}

void StretchBlt(Surface& destination, int x, int y, int width, int height, const Surface& source,
                int sourceX, int sourceY, int sourceWidth, int sourceHeight, RasterOp op) {
  // On a scaled surface each pixel of the source grows by whole pixels.
  const int scale = destination.Scale();
  Blit(destination, AxisMap(x * scale, width * scale, sourceX, sourceWidth),
       AxisMap(y * scale, height * scale, sourceY, sourceHeight), source, op);
}

std::optional<PixelRect> Surface::ChangingArea(RasterOp op) const {
  if (!extents_.sealed || op == RasterOp::SrcCopy) return std::nullopt;
  const bool andOp = op == RasterOp::SrcAnd;
  std::optional<PixelRect>& known = andOp ? extents_.notWhite : extents_.notBlack;
  if (!known) known = BoundsOfPixelsOtherThan(*this, andOp ? 0xFFFFFF : 0);
  return known;
}

void SetStretchBltMode(Surface& destination, int mode) {
  destination.stretchMode = mode;
}

void OutlineRect(Surface& target, const PixelRect& area, Pixel colour, const PixelRect& clip) {
  if (area.Empty()) return;
  const int right = area.x + area.width - 1, bottom = area.y + area.height - 1;
  for (const PixelRect& edge :
       {PixelRect{area.x, area.y, area.width, 1}, PixelRect{area.x, bottom, area.width, 1},
        PixelRect{area.x, area.y, 1, area.height}, PixelRect{right, area.y, 1, area.height}}) {
    target.Fill(Intersect(edge, clip), colour);
  }
}

}  // namespace kel::forms
