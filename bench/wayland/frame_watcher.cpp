// Watches the first output of a Wayland compositor for new frames, through screencopy with
// damage: prints "watching" once it runs, then "frame SECONDS" (the monotonic clock) each time
// the output has shown something new since the last copy.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "wlr-screencopy-unstable-v1-client.h"

namespace {

// Shared by every listener through its user data; buffer is made once and reused for every copy,
// and firstCopy picks a plain copy first and damage-waiting copies after it.
struct Watcher {
  wl_shm* shm = nullptr;
  wl_output* output = nullptr;
  zwlr_screencopy_manager_v1* screencopy = nullptr;
  wl_buffer* buffer = nullptr;
  zwlr_screencopy_frame_v1* frame = nullptr;
  bool firstCopy = true;
  bool done = false;
};

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Whole seconds plus nanoseconds as a fraction: 12 s and 500000000 ns give 12.5.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Declared ahead because the frame listener's callbacks call it while it needs that listener.
void Capture(Watcher& watcher);

// Backs the buffer with an anonymous memory file of stride * height bytes; wl_shm lets the buffer
// outlive its pool, so the pool and file are released at once. nullptr when the file cannot be
// made or sized.
wl_buffer* MakeBuffer(wl_shm* shm, std::uint32_t format, int width, int height, int stride) {
  const int file = memfd_create("frame-watcher", MFD_CLOEXEC);
  if (file < 0 || ftruncate(file, static_cast<off_t>(stride) * height) != 0) return nullptr;
  wl_shm_pool* pool = wl_shm_create_pool(shm, file, stride * height);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
  wl_shm_pool_destroy(pool);
  close(file);
  return buffer;
}

const zwlr_screencopy_frame_v1_listener kFrameListener = {
    .buffer =
        [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
           std::uint32_t height, std::uint32_t stride) {
          auto& watcher = *static_cast<Watcher*>(data);
          // Each capture describes the buffer it wants; only the first description is used.
          if (watcher.buffer == nullptr) {
            watcher.buffer = MakeBuffer(watcher.shm, format, static_cast<int>(width),
                                        static_cast<int>(height), static_cast<int>(stride));
          }
        },
    .flags = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t) {},
    .ready =
        [](void* data, zwlr_screencopy_frame_v1* frame, std::uint32_t, std::uint32_t,
           std::uint32_t) {
          auto& watcher = *static_cast<Watcher*>(data);
          // The first copy is the screen as it was: only the changes after it are frames.
          if (!watcher.firstCopy) std::printf("frame %.6f\n", Now());
          if (watcher.firstCopy) std::puts("watching");
          // Flushed at once, since stdout is fully buffered when piped to another program.
          std::fflush(stdout);
          watcher.firstCopy = false;
          zwlr_screencopy_frame_v1_destroy(frame);
          // Each finished copy starts the next capture, so watching goes on until the connection
          // ends.
          Capture(watcher);
        },
    .failed =
        [](void* data, zwlr_screencopy_frame_v1* frame) {
          zwlr_screencopy_frame_v1_destroy(frame);
          // A failed copy is retried with a new capture.
          Capture(*static_cast<Watcher*>(data));
        },
    .damage = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) {},
    .linux_dmabuf = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                       std::uint32_t) {},
    .buffer_done =
        [](void* data, zwlr_screencopy_frame_v1* frame) {
          auto& watcher = *static_cast<Watcher*>(data);
          if (watcher.firstCopy) {
            // Sent once every buffer description is in; the first copy is answered right away,
            // while copy_with_damage is answered only after the output changes, so each later
            // ready marks a new frame.
            zwlr_screencopy_frame_v1_copy(frame, watcher.buffer);
          } else {
            zwlr_screencopy_frame_v1_copy_with_damage(frame, watcher.buffer);
          }
        },
};

void Capture(Watcher& watcher) {
  // 0 leaves the cursor out of the copy.
  watcher.frame = zwlr_screencopy_manager_v1_capture_output(watcher.screencopy, 0, watcher.output);
  zwlr_screencopy_frame_v1_add_listener(watcher.frame, &kFrameListener, &watcher);
}

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t version) {
          auto& watcher = *static_cast<Watcher*>(data);
          if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            watcher.shm =
                static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
          } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !watcher.output) {
            // Only the first output announced is bound.
            watcher.output =
                static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
          } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 &&
                     version >= 3) {
            // Bound at version 3, the first that sends buffer_done, which the copies wait for.
            watcher.screencopy = static_cast<zwlr_screencopy_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 3));
          }
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

}  // namespace

int main() {
  // nullptr connects to the compositor the environment names.
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "frame_watcher: no compositor\n");
    return 1;
  }
  Watcher watcher;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &watcher);
  // One round trip lets every global be announced before the three bindings are checked.
  wl_display_roundtrip(display);
  if (!watcher.shm || !watcher.output || !watcher.screencopy) {
    std::fprintf(stderr, "frame_watcher: the compositor offers no screencopy version 3\n");
    return 1;
  }
  Capture(watcher);
  // Blocks for events; ends only when dispatching fails, e.g. when the compositor closes the
  // connection.
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
