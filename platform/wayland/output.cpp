/*
 * Follows one wl_output, and its xdg_output when a manager is known, as their events arrive in
 * pieces: current mode, scale, transform, name and origins. Each done event calls Described, which
 * marks the output described once a current mode is known and runs the changed callback when it is
 * ready. Geometry prefers the xdg_output's logical origin and size, else the wl_output origin and
 * the turned mode divided by the scale. The object is both listeners' user data, so it must not
 * move while they live.
 */
#include "platform/wayland/output.h"

#include <wayland-client.h>

#include <algorithm>

#include "xdg-output-unstable-v1-client.h"

namespace kel::platform::wayland {

namespace {

Output& Of(void* data) {
  return *static_cast<Output*>(data);
}

}  // namespace

// Every event gets a handler: libwayland stops the program on an event without one.
const wl_output_listener Output::kListener = {
    .geometry =
        [](void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
           std::int32_t, const char*, const char*, std::int32_t transform) {
          Output& output = Of(data);
          output.geometryOrigin_ = {x, y};
          // Only the low three bits are kept, so the transform stays in 0 to 7.
          output.transform_ = transform & 7;
        },
    .mode =
        [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
           std::int32_t) {
          // Modes without the current flag are ignored; the last current one wins.
          if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) Of(data).mode_ = {width, height};
        },
    .done = [](void* data, wl_output*) { Of(data).Described(); },
    .scale = [](void* data, wl_output*,
                std::int32_t factor) { Of(data).scale_ = std::max(factor, 1); },
    .name = [](void* data, wl_output*, const char* name) { Of(data).name_ = name ? name : ""; },
    .description = [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener Output::kXdgListener = {
    .logical_position =
        [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
          Of(data).logicalOrigin_ = PixelPoint{x, y};
        },
    .logical_size =
        [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
          Of(data).logicalSize_ = PixelSize{width, height};
        },
    // From version 3 on, wl_output's done closes the description.
    .done = [](void* data, zxdg_output_v1*) { Of(data).Described(); },
    .name =
        [](void* data, zxdg_output_v1*, const char* name) {
          // A name already set is kept, while wl_output's own name event always overwrites, so its
          // name wins.
          if (Of(data).name_.empty() && name) Of(data).name_ = name;
        },
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

Output::Output(wl_output* output, std::uint32_t globalName, zxdg_output_manager_v1* xdgOutputs,
               std::function<void(Output&)> changed)
    : output_(output), globalName_(globalName), changed_(std::move(changed)) {
  wl_output_add_listener(output_, &kListener, this);
  UseXdgOutputs(xdgOutputs);
}

void Output::UseXdgOutputs(zxdg_output_manager_v1* xdgOutputs) {
  // With a null manager or an existing xdg_output nothing happens, so it can be called again when
  // the manager arrives later.
  if (xdgOutputs == nullptr || xdgOutput_ != nullptr) return;
  xdgOutput_ = zxdg_output_manager_v1_get_xdg_output(xdgOutputs, output_);
  zxdg_output_v1_add_listener(xdgOutput_, &kXdgListener, this);
}

Output::~Output() {
  if (xdgOutput_ != nullptr) zxdg_output_v1_destroy(xdgOutput_);
  // The release request exists only from a certain version on; older bindings are just destroyed
  // on the client side.
  if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output_);
  } else {
    wl_output_destroy(output_);
  }
}

void Output::Described() {
  described_ = mode_.width > 0 && mode_.height > 0;
  if (ready() && changed_) changed_(*this);
}

OutputGeometry Output::Geometry() const {
  const PixelSize device = TurnedSize(mode_, transform_);
  const PixelPoint origin = logicalOrigin_.value_or(geometryOrigin_);
  // Example: a 3840x2160 mode at scale 2 with no xdg size gives a logical 1920x1080.
  const PixelSize logical =
      logicalSize_.value_or(PixelSize{device.width / scale_, device.height / scale_});
  return {{origin.x, origin.y, logical.width, logical.height}, device};
}

}  // namespace kel::platform::wayland
