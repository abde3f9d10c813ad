// What the desktop portal hands back: a file: URI, a PNG file, a picture of another size.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/portal/file_uri.h"
#include "platform/portal/png_picture.h"
#include "platform/portal/stretch.h"

namespace kel::platform::portal {
namespace {

// Percent escapes are decoded and the scheme matches regardless of case; an empty host or
// localhost is accepted.
TEST(FileUri, NamesOnlyThisMachinesFiles) {
  EXPECT_EQ(PathOfFileUri("file:///tmp/Screenshot%20from%202026.png"),
            std::filesystem::path("/tmp/Screenshot from 2026.png"));
  EXPECT_EQ(PathOfFileUri("FILE://localhost/home/a/x.png"), std::filesystem::path("/home/a/x.png"));
  // Refused: another scheme, another host, no slashes after the colon, an escape that decodes to a
  // slash or a NUL, a bad hex digit, and an escape cut short at the end.
  for (const char* refused :
       {"http://example.org/x.png", "file://otherhost/x.png", "file:x.png", "file:///a%2Fb.png",
        "file:///a%00b.png", "file:///a%zzb.png", "file:///a%2"}) {
    EXPECT_EQ(PathOfFileUri(refused), std::nullopt) << refused;
  }
}

class PngFile : public testing::Test {
 protected:
  // Named with the process id so that parallel test processes do not share one file; TearDown
  // removes it after each test.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("kelvadrin-portal-" + std::to_string(getpid()) + ".png");
  void TearDown() override { std::filesystem::remove(file); }

  // Uses libpng's simplified write API with BGRA layout; a row stride of 0 lets libpng take the
  // packed row width.
  void Write(int width, int height, const std::vector<std::uint32_t>& bgra) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, bgra.data(), 0, nullptr));
  }
};

TEST_F(PngFile, ReadsThePictureOpaque) {
  Write(2, 1, {0xFF102030, 0x80405060});
  const std::optional<PixelBuffer> picture = ReadPngPicture(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 1);
  // The opaque pixel comes back with its top byte cleared: 0xFF102030 reads as 0x102030.
  EXPECT_EQ(picture->pixels[0], 0x102030u);
  // Half-transparent: the colour as stored, the alpha dropped.
  EXPECT_EQ(picture->pixels[1] & 0xFFFFFF, picture->pixels[1]);
}

TEST_F(PngFile, RefusesAPictureLargerThanAnyScreenFromItsHeader) {
  // A valid 1 x 1 file whose header is rewritten, checksum and all, to claim 20000 x 20000.
  Write(1, 1, {0xFF000000});
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  unsigned char header[17];  // "IHDR" and its 13 bytes
  // Offset 12 skips the 8-byte signature and the chunk's 4-byte length, landing on the chunk type;
  // the CRC covers type and data and follows them directly.
  bytes.seekg(12);
  bytes.read(reinterpret_cast<char*>(header), sizeof header);
  const unsigned char huge[] = {0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20};
  // header + 4 skips the type name to the width and height fields.
  std::copy(std::begin(huge), std::end(huge), header + 4);
  const auto sum = static_cast<std::uint32_t>(crc32(0, header, sizeof header));
  const char checksum[] = {static_cast<char>(sum >> 24), static_cast<char>(sum >> 16),
                           static_cast<char>(sum >> 8), static_cast<char>(sum)};
  bytes.seekp(12);
  bytes.write(reinterpret_cast<const char*>(header), sizeof header);
  bytes.write(checksum, sizeof checksum);
  bytes.close();
  EXPECT_EQ(ReadPngPicture(file), std::nullopt);
  // A missing file also gives no picture.
  EXPECT_EQ(ReadPngPicture(file.parent_path() / "no-such-picture.png"), std::nullopt);
}

TEST(Stretch, EachPixelTakesTheSourcePixelUnderItsCentre) {
  const PixelBuffer picture{2, 1, {0x111111, 0x222222}};
  std::vector<Pixel> target(8, 0);
  // Each target pixel's centre maps to source x = (x + 0.5) * 2 / 4: the centres 0.25 and 0.75
  // fall on pixel 0, and 1.25 and 1.75 on pixel 1.
  StretchInto(picture, {target.data(), 4, 2, 4});
  EXPECT_EQ(target, (std::vector<Pixel>{0x111111, 0x111111, 0x222222, 0x222222, 0x111111, 0x111111,
                                        0x222222, 0x222222}));
  std::vector<Pixel> smaller(1, 0);
  // For a single target pixel the centre maps to 0.5 * 2 / 1 = 1.0, which is source pixel 1.
  StretchInto(picture, {smaller.data(), 1, 1, 1});
  EXPECT_EQ(smaller[0], 0x222222u);
}

}  // namespace
}  // namespace kel::platform::portal
