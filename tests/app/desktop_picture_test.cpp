#include "app/desktop_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>
#include <vector>

namespace kel::app {
namespace {

std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kPictures = KELVADRIN_FUZZ_CORPUS "/desktop_picture";

TEST(DesktopPicture, OrdinaryPicturesDecode) {
  const DesktopPicture plain = DecodeDesktopPicture(Bytes(kPictures / "plain.png"));
  ASSERT_TRUE(std::holds_alternative<platform::PixelBuffer>(plain));
  EXPECT_EQ(std::get<platform::PixelBuffer>(plain).width, 5);
  EXPECT_EQ(std::get<platform::PixelBuffer>(plain).pixels.front(), 0x305070u);
  EXPECT_TRUE(std::holds_alternative<platform::PixelBuffer>(
      DecodeDesktopPicture(Bytes(kPictures / "small.jpg"))));
}

// JPEGs whose Huffman tables hold more codes than the decoder's tables have room for; it
// would write past them, so they are refused before it sees them (found by the fuzzer).
TEST(DesktopPicture, HuffmanTablesTooLargeForTheDecoderAreRefused) {
  for (const char* name : {"jpeg-huffman-counts-beyond-256.jpg",
                           "jpeg-huffman-counts-in-header.jpg", "jpeg-huffman-table-cut-off.jpg",
                           "jpeg-fill-before-start.jpg", "jpeg-table-past-its-segment.jpg"}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(DecodeDesktopPicture(Bytes(kPictures / name))))
        << name;
  }
}

}  // namespace
}  // namespace kel::app
