/*
 * Captures each output that overlaps the wanted part of the picture through the wlr screencopy
 * protocol and pastes the results into the caller's pixel target. CaptureOutputs creates one Copy
 * per overlapping output. Each Copy asks the compositor to capture its output and keeps the first
 * buffer offer whose format is readable. It then makes a shared-memory buffer of that shape and
 * requests the copy. The connection is dispatched until every Copy has finished or the deadline
 * passes, and Place writes each ready Copy at its output's rectangle, clipped to the target area.
 */
#include "platform/wayland/screencopy.h"

#include <wayland-client.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/damage.h"
#include "platform/wayland/captured_pixels.h"
#include "platform/wayland/output.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_connection.h"
#include "wlr-screencopy-unstable-v1-client.h"

namespace kel::platform::wayland {

namespace {

// One output's copy as it goes: the compositor names a buffer, we make it and ask for the
// copy, it says ready or failed.
class Copy {
 public:
  // The transform is read now, while the output object is known to exist. The capture passes 0 as
  // overlay_cursor, so the pointer is not drawn. The listener is given this as its data, so a Copy
  // must stay at one address while its frame lives; it is neither copyable nor movable, and
  // CaptureOutputs keeps it on the heap.
  Copy(WaylandConnection& connection, const OutputArea& area)
      : shm_(connection.globals().shm), area_(area), transform_(area.output->transform()) {
    frame_ = zwlr_screencopy_manager_v1_capture_output(connection.globals().screencopy, 0,
                                                       area.output->handle());
    zwlr_screencopy_frame_v1_add_listener(frame_, &kListener, this);
  }
  ~Copy() {
    // The frame goes first: the compositor writes into the buffer no more.
    zwlr_screencopy_frame_v1_destroy(frame_);
    buffer_.reset();
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;

  // Ready and Failed are both final. A Copy whose buffer could not be made is finished as soon as
  // it fails, so it does not hold the wait until the deadline.
  bool finished() const { return state_ != State::Copying; }
  bool ready() const { return state_ == State::Ready; }
  // The output itself may be gone by now: only its place is kept.
  const OutputArea& area() const { return area_; }
  // Meant for a ready Copy only: buffer_ stays null until StartCopy succeeds. Size and stride are
  // read back from the buffer actually made.
  CapturedPixels Captured() const {
    return {buffer_->bytes(),
            buffer_->size().width,
            buffer_->size().height,
            buffer_->strideBytes(),
            format_,
            yInverted_,
            transform_};
  }

 private:
  enum class State { Copying, Ready, Failed };
  static const zwlr_screencopy_frame_v1_listener kListener;
  static Copy& Of(void* data) { return *static_cast<Copy*>(data); }

  // Keeps only the first offer whose format ReadableFormat accepts. When a version 3 compositor
  // lists several buffers, the earliest readable one wins and later ones change nothing. A list
  // with no readable format leaves offered_ false, and StartCopy then fails the copy.
  void Offered(std::uint32_t format, PixelSize size, int stride) {
    if (offered_ || !ReadableFormat(format)) return;
    offered_ = true;
    format_ = format;
    size_ = size;
    stride_ = stride;
  }
  // Called on the only buffer event before version 3, or on buffer_done from version 3 on. A
  // second call, or one after ready or failed, returns at once. With no accepted offer, or when
  // ShmBuffer::Create gives nothing, the state becomes Failed immediately.
  void StartCopy() {
    if (buffer_ || state_ != State::Copying) return;
    if (offered_) buffer_ = ShmBuffer::Create(shm_, size_, stride_, format_);
    if (!buffer_) {
      state_ = State::Failed;
      return;
    }
    zwlr_screencopy_frame_v1_copy(frame_, buffer_->buffer());
  }

  wl_shm* shm_;
  OutputArea area_;
  zwlr_screencopy_frame_v1* frame_ = nullptr;
  std::unique_ptr<ShmBuffer> buffer_;
  bool offered_ = false;
  std::uint32_t format_ = 0;
  PixelSize size_;
  int stride_ = 0;
  bool yInverted_ = false;
  int transform_;
  State state_ = State::Copying;
};

// Every event gets a handler: libwayland stops the program on an event without one.
const zwlr_screencopy_frame_v1_listener Copy::kListener = {
    .buffer =
        [](void* data, zwlr_screencopy_frame_v1* frame, std::uint32_t format, std::uint32_t width,
           std::uint32_t height, std::uint32_t stride) {
          Copy& copy = Of(data);
          // Width, height and stride arrive unsigned and are narrowed to int here.
          // ShmBuffer::Create later refuses sizes that are not positive and strides below four
          // bytes per pixel.
          copy.Offered(format, {static_cast<int>(width), static_cast<int>(height)},
                       static_cast<int>(stride));
          // Before version 3 this is the only offer; from then on buffer_done closes the list.
          if (zwlr_screencopy_frame_v1_get_version(frame) < 3) copy.StartCopy();
        },
    .flags =
        [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
          // The flag is only recorded; Captured() passes it along with the pixels, so rows written
          // bottom-up can be told apart from top-down ones.
          Of(data).yInverted_ = (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
        },
    .ready = [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                std::uint32_t) { Of(data).state_ = State::Ready; },
    .failed = [](void* data, zwlr_screencopy_frame_v1*) { Of(data).state_ = State::Failed; },
    .damage = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) {},
    .linux_dmabuf = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                       std::uint32_t) {},
    .buffer_done = [](void* data, zwlr_screencopy_frame_v1*) { Of(data).StartCopy(); },
};

// The copy written where its output lies, clipped to the part of the picture the target holds.
bool Place(const Copy& copy, PixelRect targetArea, PixelTarget target) {
  const PixelRect rect = copy.area().rect;
  // Example: an output at x 1920, 1920 wide, and a target area starting at x 0, 2560 wide, give a
  // visible part from x 1920, 640 wide. That is less than the whole output, so the path below that
  // copies row by row runs.
  const PixelRect visible = Intersect(rect, targetArea);
  if (visible.Empty()) return false;
  // Wholly inside: the captured pixels are converted straight into the target, starting at the
  // output's offset within the area and using the target's stride.
  if (visible == rect) {
    return WriteCaptured(
        copy.Captured(),
        {target.pixels + static_cast<std::ptrdiff_t>(rect.y - targetArea.y) * target.stride +
             (rect.x - targetArea.x),
         rect.width, rect.height, target.stride});
  }
  // Partly outside: the whole output first, then the part that shows.
  std::vector<Pixel> whole(static_cast<std::size_t>(rect.width) *
                           static_cast<std::size_t>(rect.height));
  // The temporary image is packed tightly, with stride equal to its width, so a row starts at y *
  // width below.
  if (!WriteCaptured(copy.Captured(), {whole.data(), rect.width, rect.height, rect.width})) {
    return false;
  }
  // Source offsets are taken relative to the output and destination offsets relative to the target
  // area. Example: with rect.y 0, targetArea.y 100 and visible.y 100, the first pass reads row 100
  // of the image and writes row 0 of the target.
  for (int y = visible.y; y < visible.y + visible.height; ++y) {
    const Pixel* from =
        whole.data() + static_cast<std::ptrdiff_t>(y - rect.y) * rect.width + (visible.x - rect.x);
    Pixel* to = target.pixels + static_cast<std::ptrdiff_t>(y - targetArea.y) * target.stride +
                (visible.x - targetArea.x);
    std::copy(from, from + visible.width, to);
  }
  return true;
}

}  // namespace

// Without the screencopy global nothing is requested and both counts stay zero. Outputs with no
// Output object, or lying wholly outside targetArea, get no Copy.
CaptureCount CaptureOutputs(WaylandConnection& connection, std::span<const OutputArea> outputs,
                            PixelRect targetArea, PixelTarget target, std::int64_t deadlineMs) {
  CaptureCount count;
  if (connection.globals().screencopy == nullptr) return count;
  std::vector<std::unique_ptr<Copy>> copies;
  for (const OutputArea& area : outputs) {
    if (area.output != nullptr && !Intersect(area.rect, targetArea).Empty()) {
      copies.push_back(std::make_unique<Copy>(connection, area));
    }
  }
  // All captures are requested before the wait begins, so they are outstanding at once and one
  // deadline bounds the whole wait.
  connection.DispatchUntil(
      [&] {
        return std::all_of(copies.begin(), copies.end(),
                           [](const auto& copy) { return copy->finished(); });
      },
      deadlineMs);
  // A failed Copy counts in neither field, and a ready one counts as copied only when Place wrote
  // part of it. The copies are destroyed on return, and each destroys its frame before its buffer.
  for (const auto& copy : copies) {
    if (!copy->finished()) ++count.unfinished;
    if (copy->ready() && Place(*copy, targetArea, target)) ++count.copied;
  }
  return count;
}

}  // namespace kel::platform::wayland
