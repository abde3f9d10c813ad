// JPEG through libjpeg-turbo. The library reports a fault by calling an error handler that must
// not return; ours jumps back into the one frame that calls the library, which keeps everything
// it builds outside itself, so the jump leaves no destructor behind.
#include <bit>
#include <csetjmp>
#include <cstdio>  // before the library's header, which uses FILE

#include <jerror.h>
#include <jpeglib.h>

#include "untrusted_pictures/formats.h"

namespace kel::untrusted_pictures {

namespace {

// Each scan of a progressive picture goes over all of it again, so a file of endless little
// scans keeps the decoder busy for as long as they come. Real pictures have about ten.
constexpr int kMostScans = 500;

struct Decompression {
  Decompression() = default;
  ~Decompression() { jpeg_destroy_decompress(&info); }
  Decompression(const Decompression&) = delete;
  Decompression& operator=(const Decompression&) = delete;

  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf escape{};
  char why[JMSG_LENGTH_MAX] = {};
};

Decompression& Of(j_common_ptr info) {
  return *static_cast<Decompression*>(info->client_data);
}

[[noreturn]] void GiveUp(j_common_ptr info) {
  Decompression& decompression = Of(info);
  (*info->err->format_message)(info, decompression.why);
  std::longjmp(decompression.escape, 1);
}

// Damaged data only warns, and the decoder goes on with what it can read, as viewers do. A file
// that ends before its picture does is refused instead of shown half grey.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) GiveUp(info);
}

void OnProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMostScans) return;
  Decompression& decompression = Of(info);
  std::snprintf(decompression.why, sizeof decompression.why, "more than %d scans", kMostScans);
  std::longjmp(decompression.escape, 1);
}

// The inks as nearly every CMYK JPEG holds them: inverted (255 for no ink), as Adobe's programs
// write them, which is what other viewers assume too. Black in the top byte, cyan in the lowest.
void CmykToRgb(std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t& pixel : pixels) {
    const std::uint32_t paper = pixel >> 24;
    const auto channel = [&](int shift) { return (((pixel >> shift) & 0xFF) * paper + 127) / 255; };
    pixel = channel(0) << 16 | channel(8) << 8 | channel(16);
  }
}

// Fills the picture, or says in the refusal why not. Whatever the library's calls build lives
// in the decompression and the picture, outside this frame.
bool Decode(Decompression& decompression, std::span<const unsigned char> encoded,
            const Limits& limits, Picture& picture, std::string& refusal) {
  jpeg_decompress_struct& info = decompression.info;
  info.err = jpeg_std_error(&decompression.errors);
  decompression.errors.error_exit = GiveUp;
  decompression.errors.emit_message = OnMessage;
  info.client_data = &decompression;
  if (setjmp(decompression.escape) != 0) {
    refusal = Undecodable(decompression.why);
    return false;
  }
  jpeg_create_decompress(&info);
  decompression.progress.progress_monitor = OnProgress;
  info.progress = &decompression.progress;
  jpeg_mem_src(&info, encoded.data(), static_cast<unsigned long>(encoded.size()));
  jpeg_read_header(&info, TRUE);
  if (const auto tooLarge = SizeRefusal(info.image_width, info.image_height, limits)) {
    refusal = *tooLarge;
    return false;
  }

  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  // Blue, green, red and a fourth byte in memory is one 0x..RRGGBB word on this machine.
  static_assert(std::endian::native == std::endian::little);
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
  while (info.output_scanline < info.output_height) {
    auto* row = reinterpret_cast<JSAMPLE*>(picture.pixels.data() +
                                           std::size_t(info.output_scanline) * picture.width);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) {
      refusal = Undecodable("a row did not decode");
      return false;
    }
  }
  if (cmyk) {
    CmykToRgb(picture.pixels);
  } else {
    KeepColourOnly(picture.pixels);
  }
  return true;
}

}  // namespace

Decoded ReadJpeg(std::span<const unsigned char> encoded, const Limits& limits) {
  Decompression decompression;
  Picture picture;
  std::string refusal;
  if (!Decode(decompression, encoded, limits, picture, refusal)) return refusal;
  return picture;
}

}  // namespace kel::untrusted_pictures
