// Pixels in shared memory that the compositor reads (or writes, for a copy of an output): a
// memory file of our own, mapped here, wrapped as a wl_buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/platform.h"

struct wl_buffer;
struct wl_shm;

namespace kel::platform::wayland {

class ShmBuffer {
 public:
  // Nothing when the memory or the buffer cannot be had.
  static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, PixelSize size, int strideBytes,
                                           std::uint32_t format);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_; }
  std::uint8_t* bytes() const { return bytes_; }
  PixelSize size() const { return size_; }
  int strideBytes() const { return strideBytes_; }
  // In our own pixel layout (XRGB8888, rows of whole pixels).
  PixelTarget Target() const;

  // While the compositor holds it, the buffer may not change. `released` runs when the
  // compositor gives it back.
  bool busy() const { return busy_; }
  void MarkBusy(std::function<void()> released) {
    busy_ = true;
    released_ = std::move(released);
  }

 private:
  ShmBuffer(wl_buffer* buffer, std::uint8_t* bytes, std::size_t length, PixelSize size,
            int strideBytes);
  static void OnRelease(void* data, wl_buffer* buffer);

  wl_buffer* buffer_;
  std::uint8_t* bytes_;
  std::size_t length_;
  PixelSize size_;
  int strideBytes_;
  bool busy_ = false;
  std::function<void()> released_;
};

}  // namespace kel::platform::wayland
