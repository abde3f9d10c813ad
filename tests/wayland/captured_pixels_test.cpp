// An output's copy comes back turned and mirrored as the output shows it, in our pixel layout.
#include "platform/wayland/captured_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kel::platform::wayland {
namespace {

// A copy 3 wide and 2 high, as the compositor wrote it:  a b c
//                                                        d e f
constexpr Pixel a = 0x0A, b = 0x0B, c = 0x0C, d = 0x0D, e = 0x0E, f = 0x0F;

std::vector<std::uint8_t> Bytes(const std::vector<std::uint32_t>& values) {
  std::vector<std::uint8_t> bytes(values.size() * 4);
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

std::vector<Pixel> Written(const CapturedPixels& captured, int width, int height) {
  std::vector<Pixel> pixels(static_cast<std::size_t>(width * height), 0xDEAD);
  EXPECT_TRUE(WriteCaptured(captured, {pixels.data(), width, height, width}));
  return pixels;
}

TEST(CapturedPixels, TurnsAndMirrorsAsTheOutputShowsIt) {
  const std::vector<std::uint8_t> copy = Bytes({a, b, c, d, e, f});
  struct Case {
    int transform;
    bool yInverted;
    int width;
    int height;
    std::vector<Pixel> shown;
  };
  const Case cases[] = {
      {0, false, 3, 2, {a, b, c, d, e, f}},
      {0, true, 3, 2, {d, e, f, a, b, c}},   // rows stored bottom up
      {2, false, 3, 2, {f, e, d, c, b, a}},  // a half turn
      {1, false, 2, 3, {d, a, e, b, f, c}},  // the copy turned a quarter clockwise
      {3, false, 2, 3, {c, f, b, e, a, d}},  // and anticlockwise
      {4, false, 3, 2, {c, b, a, f, e, d}},  // mirrored left to right
      {6, false, 3, 2, {d, e, f, a, b, c}},  // mirrored, then a half turn: upside down
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << "transform " << test.transform << " y-inverted " << test.yInverted);
    const CapturedPixels captured{copy.data(),   3, 2, 12, shm_format::kXrgb8888, test.yInverted,
                                  test.transform};
    EXPECT_EQ(Written(captured, test.width, test.height), test.shown);
  }
}

TEST(CapturedPixels, ReadsTheFourByteFormatsIntoOurs) {
  // Alpha is dropped; the BGR orders swap red and blue.
  const std::vector<std::uint8_t> argb = Bytes({0xFF123456});
  EXPECT_EQ(Written({argb.data(), 1, 1, 4, shm_format::kArgb8888}, 1, 1),
            std::vector<Pixel>{0x123456});
  EXPECT_EQ(Written({argb.data(), 1, 1, 4, shm_format::kXbgr8888}, 1, 1),
            std::vector<Pixel>{0x563412});
}

TEST(CapturedPixels, RefusesWhatItCannotRead) {
  const std::vector<std::uint8_t> copy = Bytes({a, b, c, d, e, f});
  std::vector<Pixel> target(6, 0);
  // A 16-bit format, and a target of the unturned size for a quarter turn.
  EXPECT_FALSE(
      WriteCaptured({copy.data(), 3, 2, 12, 0x36314752 /* RGB565 */}, {target.data(), 3, 2, 3}));
  EXPECT_FALSE(WriteCaptured({copy.data(), 3, 2, 12, shm_format::kXrgb8888, false, 1},
                             {target.data(), 3, 2, 3}));
  // The copy's rows keep their padding: a stride wider than the pixels is read correctly.
  const std::vector<std::uint8_t> padded = Bytes({a, b, 0, d, e, 0});
  std::vector<Pixel> two(4, 0);
  EXPECT_TRUE(
      WriteCaptured({padded.data(), 2, 2, 12, shm_format::kXrgb8888}, {two.data(), 2, 2, 2}));
  EXPECT_EQ(two, (std::vector<Pixel>{a, b, d, e}));
}

}  // namespace
}  // namespace kel::platform::wayland
