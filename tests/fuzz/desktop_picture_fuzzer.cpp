// Any bytes as the picture a user gives with --desktop: decoded or refused, never a crash, and
// never a picture beyond the limits. The limits here are smaller than the program's, so a
// header that claims a huge picture is refused without the fuzzer spending its memory on it.
#include <cstdlib>
#include <variant>

#include "app/desktop_picture.h"

using namespace kel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const app::PictureLimits limits{std::uintmax_t{1} << 20, 2048, std::int64_t{1} << 20};
  const app::DesktopPicture result = app::DecodeDesktopPicture({data, size}, limits);
  if (const auto* picture = std::get_if<platform::PixelBuffer>(&result)) {
    if (picture->width < 1 || picture->height < 1 || picture->width > limits.side ||
        picture->height > limits.side ||
        std::int64_t{picture->width} * picture->height > limits.pixels ||
        picture->pixels.size() != std::size_t(picture->width) * picture->height) {
      std::abort();
    }
  }
  return 0;
}
