// The full-screen window's part on one output: a layer surface above everything else on it,
// showing the output's rectangle of the window's picture from shared-memory buffers, in the
// output's device pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/platform.h"

struct wl_surface;
struct wp_viewport;
struct zwlr_layer_surface_v1;
struct zwlr_layer_surface_v1_listener;

namespace kel::platform::wayland {

class Output;
class ShmBuffer;
class WaylandConnection;

class OutputSurface;

class SurfaceOwner {
 public:
  virtual ~SurfaceOwner() = default;
  // The compositor has given the surface its size: it can show pictures now.
  virtual void SurfaceConfigured(OutputSurface& surface) = 0;
  // A picture could not go out while the compositor held both buffers; now one is free, the
  // area (in the window's picture) wants presenting again.
  virtual void SurfaceWaiting(OutputSurface& surface, PixelRect area) = 0;
  // The compositor closed the surface; it shows nothing any more.
  virtual void SurfaceClosed(OutputSurface& surface) = 0;
};

class OutputSurface {
 public:
  // `area` is where the output lies in the window's picture.
  OutputSurface(WaylandConnection& connection, const Output& output, PixelRect area,
                SurfaceOwner& owner);
  ~OutputSurface();
  OutputSurface(const OutputSurface&) = delete;
  OutputSurface& operator=(const OutputSurface&) = delete;

  std::uint32_t outputName() const { return outputName_; }
  wl_surface* surface() const { return surface_; }
  bool configured() const { return configured_; }
  bool closed() const { return layerSurface_ == nullptr; }
  // On the screen (see-through before the first picture): it has the keyboard and the pointer.
  bool mapped() const { return mapped_; }
  PixelRect area() const { return {area_.x, area_.y, bufferSize_.width, bufferSize_.height}; }
  // The output moved, or changed its mode or scale.
  void MoveTo(const Output& output, PixelRect area);

  // Shows the damaged parts of the picture that lie on this output.
  void Present(PixelView image, std::span<const PixelRect> damaged);
  // A point of the surface (the compositor's logical units) in the window's picture.
  PixelPoint ToPicture(double x, double y) const;

 private:
  struct Slot {
    std::unique_ptr<ShmBuffer> buffer;
    std::vector<PixelRect> stale;  // where it differs from the picture, in buffer pixels
  };
  static const zwlr_layer_surface_v1_listener kListener;
  void Configure(std::uint32_t serial, std::uint32_t width, std::uint32_t height);
  // Sizes the buffers for the output as it is now.
  void Resize();
  // Whether the output's scale is fractional, and the buffers' size for it.
  std::pair<bool, PixelSize> WholeOrFractional() const;
  // The scale, place and opaque region of the buffers, for the next commit.
  void ApplyGeometry();
  void ShowClear();
  void Close();
  Slot* FreeSlot();
  void Commit(PixelView image);
  void Released();

  WaylandConnection& connection_;
  SurfaceOwner& owner_;
  std::uint32_t outputName_;
  int outputScale_;
  PixelRect area_;  // the output's device pixels in the picture
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layerSurface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  bool configured_ = false;
  PixelSize logicalSize_;
  PixelSize bufferSize_;
  std::vector<Slot> slots_;
  // Damage shown to no commit yet, in buffer pixels.
  std::vector<PixelRect> undeclared_;
  bool waiting_ = false;
  bool geometryPending_ = true;
  bool mapped_ = false;
  std::unique_ptr<ShmBuffer> clear_;  // shown until the first picture
};

}  // namespace kel::platform::wayland
