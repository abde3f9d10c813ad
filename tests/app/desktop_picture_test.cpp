#include "app/desktop_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>
#include <vector>

#include "untrusted_pictures/claimed_size.h"

namespace kel::app {
namespace {

std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Made by tests/fuzz/make-picture-seeds.py; the fuzzer starts from them too.
const std::filesystem::path kPictures = KELVADRIN_FUZZ_CORPUS "/desktop_picture";

DesktopPicture Decode(const char* name) {
  return DecodeDesktopPicture(Bytes(kPictures / name));
}

TEST(DesktopPicture, OrdinaryPicturesDecode) {
  const DesktopPicture plain = Decode("plain.png");
  ASSERT_TRUE(std::holds_alternative<platform::PixelBuffer>(plain));
  EXPECT_EQ(std::get<platform::PixelBuffer>(plain).width, 5);
  EXPECT_EQ(std::get<platform::PixelBuffer>(plain).pixels.front(), 0x305070u);
  EXPECT_TRUE(std::holds_alternative<platform::PixelBuffer>(Decode("small.jpg")));
}

// One picture of four flat 8x8 colours, in every form a user may hand in. The JPEGs are lossy,
// so their colours may stray a little.
TEST(DesktopPicture, EveryFormOfAPictureDecodesToItsColours) {
  struct Case {
    const char* name;
    int tolerance;
  };
  const platform::Pixel colours[2][2] = {{0xC03020, 0x20A040}, {0x3050C0, 0xE8E8E8}};
  for (const Case& c :
       {Case{"picture.png", 0}, Case{"picture-16-bit.png", 0}, Case{"picture-interlaced.png", 0},
        Case{"picture.jpg", 4}, Case{"picture-progressive.jpg", 4}, Case{"picture-cmyk.jpg", 8}}) {
    const DesktopPicture decoded = Decode(c.name);
    ASSERT_TRUE(std::holds_alternative<platform::PixelBuffer>(decoded))
        << c.name << " " << std::get<std::string>(decoded);
    const auto& picture = std::get<platform::PixelBuffer>(decoded);
    ASSERT_EQ(picture.width, 16) << c.name;
    ASSERT_EQ(picture.height, 16) << c.name;
    int worst = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const platform::Pixel got = picture.pixels[std::size_t(y) * 16 + x];
        const platform::Pixel want = colours[y / 8][x / 8];
        EXPECT_EQ(got >> 24, 0u) << c.name;
        for (int shift : {0, 8, 16}) {
          worst =
              std::max(worst, std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)));
        }
      }
    }
    EXPECT_LE(worst, c.tolerance) << c.name;
  }
}

// Broken and hostile pictures are refused with a reason, before the decoder can do harm.
TEST(DesktopPicture, BrokenAndHostilePicturesAreRefused) {
  struct Case {
    const char* name;
    const char* reason;
  };
  for (const Case& c : {
           Case{"picture-truncated.png", "does not decode"},
           Case{"picture-truncated.jpg", "does not decode"},
           // Refused from the header alone, nothing allocated for the pixels.
           Case{"picture-claims-huge.png", "is larger than a screen (20000x20000)"},
           Case{"picture-claims-huge.jpg", "is larger than a screen (60000x60000)"},
           // Refused before the decoder sets aside the two gigabytes it claims.
           Case{"picture-chunk-claims-2-gb.png",
                "does not decode: a chunk runs past the end of the file"},
           // A table the file never defines; a decoder that read it anyway found whatever was
           // in its memory (found by the fuzzer).
           Case{"jpeg-undefined-quantisation-table.jpg", "does not decode"},
           // Huffman tables with more codes than a table has room for.
           Case{"jpeg-huffman-counts-beyond-256.jpg", "does not decode"},
           Case{"jpeg-huffman-counts-in-header.jpg", "does not decode"},
           Case{"jpeg-huffman-table-cut-off.jpg", "does not decode"},
           Case{"jpeg-table-past-its-segment.jpg", "does not decode"},
           Case{"jpeg-fill-before-start.jpg", "is no PNG or JPEG picture"},
       }) {
    const DesktopPicture decoded = Decode(c.name);
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.name;
    EXPECT_TRUE(std::get<std::string>(decoded).starts_with(c.reason))
        << c.name << ": " << std::get<std::string>(decoded);
  }
}

TEST(DesktopPicture, TheLimitsAreThoseGiven) {
  const std::vector<unsigned char> picture = Bytes(kPictures / "picture.jpg");
  EXPECT_EQ(std::get<std::string>(DecodeDesktopPicture(picture, {1 << 20, 15, 1 << 20})),
            "is larger than a screen (16x16)");
  EXPECT_EQ(std::get<std::string>(DecodeDesktopPicture(picture, {1 << 20, 16, 255})),
            "is larger than a screen (16x16)");
  EXPECT_TRUE(std::holds_alternative<platform::PixelBuffer>(
      DecodeDesktopPicture(picture, {1 << 20, 16, 256})));
}

// Read from the header alone, for decoders that decode a whole picture before they tell its
// size (Windows' decoders under Wine).
TEST(DesktopPicture, HeadersTellTheSizeTheyClaim) {
  using untrusted_pictures::ClaimedJpegSize;
  using untrusted_pictures::ClaimedPngSize;
  const auto size = [](const std::optional<untrusted_pictures::ClaimedSize>& claimed) {
    return claimed ? std::to_string(claimed->width) + "x" + std::to_string(claimed->height)
                   : std::string("none");
  };
  EXPECT_EQ(size(ClaimedPngSize(Bytes(kPictures / "plain.png"))), "5x3");
  EXPECT_EQ(size(ClaimedPngSize(Bytes(kPictures / "picture-claims-huge.png"))), "20000x20000");
  EXPECT_EQ(size(ClaimedJpegSize(Bytes(kPictures / "small.jpg"))), "8x6");
  EXPECT_EQ(size(ClaimedJpegSize(Bytes(kPictures / "picture-progressive.jpg"))), "16x16");
  EXPECT_EQ(size(ClaimedJpegSize(Bytes(kPictures / "picture-claims-huge.jpg"))), "60000x60000");
  // A frame cut short, and a scan before any frame.
  for (const std::vector<unsigned char>& cut :
       {std::vector<unsigned char>{0xFF, 0xD8, 0xFF, 0xC0, 0, 5},
        std::vector<unsigned char>{0xFF, 0xD8, 0xFF, 0xDA, 0, 8}}) {
    EXPECT_EQ(size(ClaimedJpegSize(cut)), "none");
  }
}

}  // namespace
}  // namespace kel::app
