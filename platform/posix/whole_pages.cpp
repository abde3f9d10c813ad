#include "platform/posix/whole_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kel::platform::posix {

void PrepareForWriting(void* memory, std::size_t bytes) {
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it, harmlessly
#endif
  // A screen-sized picture is written whole at once: mapping its pages in one call costs far
  // less than a fault for each of them.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = (reinterpret_cast<std::uintptr_t>(memory) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(memory) + bytes) / page * page;
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

SharedPixels PixelsForWholeWrite(PixelSize size) {
  if (size.width <= 0 || size.height <= 0) return {};
  const std::size_t bytes =
      static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * sizeof(Pixel);
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return {};
  // Large pages: a few faults instead of thousands now, and fewer address-translation misses on
  // every restore of the background later. A system without them ignores the hint.
  madvise(memory, bytes, MADV_HUGEPAGE);
  PrepareForWriting(memory, bytes);
  return {std::shared_ptr<Pixel>(static_cast<Pixel*>(memory),
                                 [bytes](Pixel* pixels) { munmap(pixels, bytes); }),
          size.width, size.height, size.width, true};
}

}  // namespace kel::platform::posix
