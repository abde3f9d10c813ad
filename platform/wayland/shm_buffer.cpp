/*
 * Creates shared-memory pixel buffers for the compositor. A sealed memory file is sized, mapped
 * into this process and given to the compositor as a one-buffer pool. The resulting ShmBuffer owns
 * both the mapping and the wl_buffer. MarkBusy sets a busy flag; the compositor's release event
 * clears it and runs the stored callback.
 */
#include "platform/wayland/shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <climits>

#include "platform/posix/whole_pages.h"

namespace kel::platform::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, PixelSize size, int strideBytes,
                                             std::uint32_t format) {
  // The stride must allow four bytes per pixel: a width of 1920 needs a stride of 7680 bytes or
  // more.
  if (shm == nullptr || size.width <= 0 || size.height <= 0 || strideBytes < size.width * 4) {
    return nullptr;
  }
  const auto length = static_cast<std::size_t>(strideBytes) * static_cast<std::size_t>(size.height);
  if (length > static_cast<std::size_t>(INT_MAX)) return nullptr;  // a pool's size is an int
  const int file = memfd_create("kelvadrin-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (file < 0) return nullptr;
  if (ftruncate(file, static_cast<off_t>(length)) != 0) {
    close(file);
    return nullptr;
  }
  void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  if (mapped == MAP_FAILED) {
    close(file);
    return nullptr;
  }
  // Every page is written before the compositor reads it: mapped at once, not one by one.
  posix::PrepareForWriting(mapped, length);
  // The compositor may map it too, but nobody may make it smaller under it.
  fcntl(file, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
  wl_shm_pool* pool = wl_shm_create_pool(shm, file, static_cast<int>(length));
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, size.width, size.height, strideBytes, format);
  // The pool and the descriptor can go right away: the buffer keeps the pool's memory alive, and
  // the mapping keeps the file.
  wl_shm_pool_destroy(pool);
  close(file);
  auto made = std::unique_ptr<ShmBuffer>(
      new ShmBuffer(buffer, static_cast<std::uint8_t*>(mapped), length, size, strideBytes));
  static const wl_buffer_listener listener = {.release = &ShmBuffer::OnRelease};
  wl_buffer_add_listener(buffer, &listener, made.get());
  return made;
}

ShmBuffer::ShmBuffer(wl_buffer* buffer, std::uint8_t* bytes, std::size_t length, PixelSize size,
                     int strideBytes)
    : buffer_(buffer), bytes_(bytes), length_(length), size_(size), strideBytes_(strideBytes) {}

// The wl_buffer is destroyed before the memory it describes is unmapped.
ShmBuffer::~ShmBuffer() {
  wl_buffer_destroy(buffer_);
  munmap(bytes_, length_);
}

PixelTarget ShmBuffer::Target() const {
  return {reinterpret_cast<Pixel*>(bytes_), size_.width, size_.height, strideBytes_ / 4};
}

void ShmBuffer::OnRelease(void* data, wl_buffer*) {
  auto& buffer = *static_cast<ShmBuffer*>(data);
  buffer.busy_ = false;
  // The callback is moved out before it runs, so it runs once per MarkBusy and may call MarkBusy
  // again itself.
  if (auto released = std::move(buffer.released_)) released();
}

}  // namespace kel::platform::wayland
