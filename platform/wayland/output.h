// One output (monitor) as the compositor describes it: its mode, scale, transform and place in
// the layout. Ready once the compositor has told all of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/wayland/layout.h"

struct wl_output;
struct wl_output_listener;
struct zxdg_output_v1_listener;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace kel::platform::wayland {

class Output {
 public:
  // `changed` runs whenever a complete description has arrived (first, or after a change).
  Output(wl_output* output, std::uint32_t globalName, zxdg_output_manager_v1* xdgOutputs,
         std::function<void(Output&)> changed);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Asks for the logical place and size, when the manager came after the output.
  void UseXdgOutputs(zxdg_output_manager_v1* xdgOutputs);

  wl_output* handle() const { return output_; }
  std::uint32_t globalName() const { return globalName_; }
  const std::string& name() const { return name_; }
  bool ready() const { return described_ && (xdgOutput_ == nullptr || logicalSize_.has_value()); }
  int scale() const { return scale_; }
  int transform() const { return transform_; }
  OutputGeometry Geometry() const;

 private:
  static const wl_output_listener kListener;
  static const zxdg_output_v1_listener kXdgListener;
  void Described();

  wl_output* output_;
  std::uint32_t globalName_;
  zxdg_output_v1* xdgOutput_ = nullptr;
  std::function<void(Output&)> changed_;
  std::string name_;
  PixelPoint geometryOrigin_;
  PixelSize mode_;
  int scale_ = 1;
  int transform_ = 0;
  std::optional<PixelPoint> logicalOrigin_;
  std::optional<PixelSize> logicalSize_;
  bool described_ = false;
};

}  // namespace kel::platform::wayland
