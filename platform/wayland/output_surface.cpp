#include "platform/wayland/output_surface.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/damage.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "platform/wayland/output.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_connection.h"
#include "viewporter-client.h"

namespace kel::platform::wayland {

namespace {

constexpr std::uint32_t kAllEdges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
// Two buffers take turns.
constexpr std::size_t kBuffers = 2;
// Beyond this many stale rectangles a buffer is brought up to date as one.
constexpr std::size_t kMostStale = 16;

void AddStale(std::vector<PixelRect>& stale, const PixelRect& area) {
  stale.push_back(area);
  if (stale.size() <= kMostStale) return;
  stale = MergeDamage(stale);
  if (stale.size() <= kMostStale) return;
  PixelRect all;
  for (const PixelRect& rect : stale) all = Bounds(all, rect);
  stale.assign(1, all);
}

}  // namespace

const zwlr_layer_surface_v1_listener OutputSurface::kListener = {
    .configure =
        [](void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
           std::uint32_t height) {
          static_cast<OutputSurface*>(data)->Configure(serial, width, height);
        },
    .closed = [](void* data,
                 zwlr_layer_surface_v1*) { static_cast<OutputSurface*>(data)->Close(); },
};

OutputSurface::OutputSurface(WaylandConnection& connection, const Output& output, PixelRect area,
                             SurfaceOwner& owner)
    : connection_(connection),
      owner_(owner),
      outputName_(output.globalName()),
      outputScale_(output.scale()),
      area_(area) {
  const Globals& globals = connection_.globals();
  surface_ = wl_compositor_create_surface(globals.compositor);
  // Above every window and panel of the output, over any space they keep for themselves, with
  // the keyboard to itself.
  layerSurface_ =
      zwlr_layer_shell_v1_get_layer_surface(globals.layerShell, surface_, output.handle(),
                                            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "kelvadrin");
  zwlr_layer_surface_v1_add_listener(layerSurface_, &kListener, this);
  zwlr_layer_surface_v1_set_anchor(layerSurface_, kAllEdges);
  zwlr_layer_surface_v1_set_size(layerSurface_, 0, 0);
  zwlr_layer_surface_v1_set_exclusive_zone(layerSurface_, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      layerSurface_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  if (globals.viewporter != nullptr)
    viewport_ = wp_viewporter_get_viewport(globals.viewporter, surface_);
  // Nothing shows until the compositor has said how large the surface is and a picture follows.
  wl_surface_commit(surface_);
}

OutputSurface::~OutputSurface() {
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  if (layerSurface_ != nullptr) zwlr_layer_surface_v1_destroy(layerSurface_);
  wl_surface_destroy(surface_);
  slots_.clear();
}

void OutputSurface::MoveTo(const Output& output, PixelRect area) {
  if (area == area_ && output.scale() == outputScale_) return;
  area_ = area;
  outputScale_ = output.scale();
  if (configured_) Resize();
}

void OutputSurface::Configure(std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
  if (layerSurface_ == nullptr) return;
  zwlr_layer_surface_v1_ack_configure(layerSurface_, serial);
  // Anchored to every edge, the surface is as large as the output's logical size.
  const PixelSize size{static_cast<int>(width), static_cast<int>(height)};
  if (size.width <= 0 || size.height <= 0) return;
  // The compositor says the same again when it maps the surface: nothing to redo.
  if (configured_ && size == logicalSize_) return;
  logicalSize_ = size;
  configured_ = true;
  Resize();
  if (!mapped_) ShowClear();
}

void OutputSurface::Resize() {
  const PixelSize size = WholeOrFractional().second;
  // The buffer's scale, its place and the opaque region go out with the next picture.
  geometryPending_ = true;
  if (size != bufferSize_) {
    bufferSize_ = size;
    slots_.clear();
    undeclared_.clear();
    waiting_ = false;
    // The first buffer now, while the program still gets ready to draw: its pages are
    // written once here, which costs a fault each, rather than on the way to the first frame.
    if (Slot* first = FreeSlot()) {
      const ShmBuffer& buffer = *first->buffer;
      std::memset(buffer.bytes(), 0,
                  static_cast<std::size_t>(buffer.strideBytes()) *
                      static_cast<std::size_t>(buffer.size().height));
    }
  }
  owner_.SurfaceConfigured(*this);
}

std::pair<bool, PixelSize> OutputSurface::WholeOrFractional() const {
  // A whole scale needs no more than the buffer's scale, which the compositor draws as a plain
  // copy. A fractional one needs the viewport: the buffer holds the output's device pixels and
  // the compositor shows it at the logical size. Without a viewport it is rounded to a whole one.
  const PixelSize whole{logicalSize_.width * outputScale_, logicalSize_.height * outputScale_};
  const bool fractional = whole != PixelSize{area_.width, area_.height} && viewport_ != nullptr;
  return {fractional, fractional ? PixelSize{area_.width, area_.height} : whole};
}

void OutputSurface::ApplyGeometry() {
  geometryPending_ = false;
  if (WholeOrFractional().first) {
    wl_surface_set_buffer_scale(surface_, 1);
    wp_viewport_set_destination(viewport_, logicalSize_.width, logicalSize_.height);
  } else {
    if (viewport_ != nullptr) wp_viewport_set_destination(viewport_, -1, -1);
    wl_surface_set_buffer_scale(surface_, outputScale_);
  }
  wl_region* opaque = wl_compositor_create_region(connection_.globals().compositor);
  wl_region_add(opaque, 0, 0, logicalSize_.width, logicalSize_.height);
  wl_surface_set_opaque_region(surface_, opaque);
  wl_region_destroy(opaque);
  // The compositor shows nothing of the buffers before: all of this one is new to it.
  AddStale(undeclared_, {0, 0, bufferSize_.width, bufferSize_.height});
}

void OutputSurface::ShowClear() {
  // The counterpart of the X11 port's grab at the start: on the screen at once, see-through
  // until the first picture, the surface has the keyboard and the pointer from now on, so that a
  // key pressed while the program still gets the desktop's picture is ours and not another
  // window's. Transparent, it leaves the desktop's picture as it is.
  const bool stretched = viewport_ != nullptr;
  const PixelSize size =
      stretched ? PixelSize{1, 1}
                : PixelSize{logicalSize_.width * outputScale_, logicalSize_.height * outputScale_};
  clear_ = ShmBuffer::Create(connection_.globals().shm, size, size.width * 4,
                             WL_SHM_FORMAT_ARGB8888);  // fresh memory: every pixel clear
  if (!clear_) return;
  if (stretched) {
    wl_surface_set_buffer_scale(surface_, 1);
    wp_viewport_set_destination(viewport_, logicalSize_.width, logicalSize_.height);
  } else {
    wl_surface_set_buffer_scale(surface_, outputScale_);
  }
  wl_surface_set_opaque_region(surface_, nullptr);
  wl_surface_attach(surface_, clear_->buffer(), 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, size.width, size.height);
  wl_surface_commit(surface_);
  geometryPending_ = true;
  mapped_ = true;
}

void OutputSurface::Close() {
  zwlr_layer_surface_v1_destroy(layerSurface_);
  layerSurface_ = nullptr;
  configured_ = false;
  owner_.SurfaceClosed(*this);
}

void OutputSurface::Present(PixelView image, std::span<const PixelRect> damaged) {
  if (!configured_ || image.pixels == nullptr) return;
  const PixelRect shown = area();
  bool any = false;
  for (const PixelRect& rect : damaged) {
    const PixelRect part = Intersect(rect, shown);
    if (part.Empty()) continue;
    const PixelRect local{part.x - shown.x, part.y - shown.y, part.width, part.height};
    for (Slot& slot : slots_) AddStale(slot.stale, local);
    AddStale(undeclared_, local);
    any = true;
  }
  if (any) Commit(image);
}

OutputSurface::Slot* OutputSurface::FreeSlot() {
  for (Slot& slot : slots_) {
    if (!slot.buffer->busy()) return &slot;
  }
  if (slots_.size() >= kBuffers) return nullptr;
  std::unique_ptr<ShmBuffer> buffer = ShmBuffer::Create(
      connection_.globals().shm, bufferSize_, bufferSize_.width * 4, WL_SHM_FORMAT_XRGB8888);
  if (!buffer) return nullptr;
  // Fresh memory is black: all of it is stale.
  slots_.push_back({std::move(buffer), {{0, 0, bufferSize_.width, bufferSize_.height}}});
  return &slots_.back();
}

void OutputSurface::Commit(PixelView image) {
  Slot* slot = FreeSlot();
  if (slot == nullptr) {
    // The compositor holds both: the damage waits until it gives one back.
    waiting_ = true;
    return;
  }
  const PixelTarget target = slot->buffer->Target();
  const PixelRect shown = area();
  for (const PixelRect& stale : MergeDamage(slot->stale)) {
    // What lies beyond the picture stays black.
    const PixelRect inPicture =
        Intersect({stale.x + shown.x, stale.y + shown.y, stale.width, stale.height},
                  {0, 0, image.width, image.height});
    for (int y = inPicture.y; y < inPicture.y + inPicture.height; ++y) {
      const Pixel* from =
          image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride + inPicture.x;
      Pixel* to = target.pixels + static_cast<std::ptrdiff_t>(y - shown.y) * target.stride +
                  (inPicture.x - shown.x);
      std::memcpy(to, from, static_cast<std::size_t>(inPicture.width) * sizeof(Pixel));
    }
  }
  slot->stale.clear();
  if (geometryPending_) ApplyGeometry();
  wl_surface_attach(surface_, slot->buffer->buffer(), 0, 0);
  for (const PixelRect& rect : MergeDamage(undeclared_)) {
    wl_surface_damage_buffer(surface_, rect.x, rect.y, rect.width, rect.height);
  }
  undeclared_.clear();
  wl_surface_commit(surface_);
  mapped_ = true;
  clear_.reset();  // the picture took its place
  slot->buffer->MarkBusy([this] { Released(); });
}

void OutputSurface::Released() {
  if (!waiting_) return;
  waiting_ = false;
  PixelRect waiting;
  for (const PixelRect& rect : undeclared_) waiting = Bounds(waiting, rect);
  const PixelRect shown = area();
  if (!waiting.Empty()) {
    owner_.SurfaceWaiting(
        *this, {waiting.x + shown.x, waiting.y + shown.y, waiting.width, waiting.height});
  }
}

PixelPoint OutputSurface::ToPicture(double x, double y) const {
  const PixelRect shown = area();
  if (logicalSize_.width <= 0 || logicalSize_.height <= 0) return {shown.x, shown.y};
  return {shown.x + static_cast<int>(x * shown.width / logicalSize_.width),
          shown.y + static_cast<int>(y * shown.height / logicalSize_.height)};
}

}  // namespace kel::platform::wayland
