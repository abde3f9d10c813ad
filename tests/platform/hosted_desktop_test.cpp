// The desktop inside a screen-saver host's window, on the headless port: which picture serves
// (the host's screenshot, the wallpaper, the screen as it is now) and which part of it shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/desktop_sources.h"
#include "platform/headless/headless_platform.h"

namespace kel::platform::headless {
namespace {

constexpr PixelSize kScreen{64, 48};
// What the screen shows once the host has covered it.
constexpr Pixel kHostCover = 0x101010;

// A picture made of 4 x 4 blocks, each with a colour of its own for the picture: scaled down by
// four, each block becomes one pixel of its colour.
Pixel Block(int picture, int column, int row) {
  return static_cast<Pixel>(picture << 20 | column << 8 | row);
}

PixelBuffer Blocks(int picture, PixelSize size = kScreen) {
  PixelBuffer buffer{size.width, size.height, {}};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) buffer.pixels.push_back(Block(picture, x / 4, y / 4));
  }
  return buffer;
}

enum Picture { kScreenshot = 1, kWallpaper = 2, kCover = 3 };

// What a window shows: a picture's pixel, or black.
using Expected = std::function<Pixel(int x, int y)>;

Pixel Of(Picture picture, int x, int y) {
  return picture == kCover ? kHostCover : Block(picture, x / 4, y / 4);
}

// The part of a picture under a window at `window`.
Expected Under(Picture picture, PixelRect window) {
  return [=](int x, int y) { return Of(picture, window.x + x, window.y + y); };
}

// A whole picture of the screen scaled down by four into a window `left` pixels in.
Expected Fitted(Picture picture, int left = 0) {
  return [=](int x, int y) {
    if (x < left || x >= left + kScreen.width / 4) return Pixel{0};
    return picture == kCover ? kHostCover : Block(picture, x - left, y);
  };
}

// A picture in the given state; one that is gone when read still tells its size.
Published With(Published::State state, Picture picture) {
  const bool measured = state == Published::State::Present || state == Published::State::Unreadable;
  return {state, measured ? Blocks(picture) : PixelBuffer{}};
}

struct Case {
  std::string name;
  Published::State screenshot;
  Published::State wallpaper;
  PixelRect window;
  Expected expected;
};

TEST(HostedDesktop, TheFirstPictureThereIsShowsInTheWayTheWindowCalls) {
  using enum Published::State;
  const PixelRect covering{0, 0, 64, 48};
  const PixelRect monitor{32, 0, 32, 48};   // the right one of two
  const PixelRect quarter{32, 24, 32, 24};  // one of two by two monitors
  const PixelRect preview{40, 30, 16, 12};
  const PixelRect widePreview{40, 30, 20, 12};
  const Case cases[] = {
      {"screenshot first", Present, Present, covering, Under(kScreenshot, covering)},
      {"wallpaper without a screenshot", Absent, Present, covering, Under(kWallpaper, covering)},
      {"wallpaper after a stale screenshot", Stale, Present, covering, Under(kWallpaper, covering)},
      {"wallpaper after a screenshot gone when read", Unreadable, Present, covering,
       Under(kWallpaper, covering)},
      {"screen without either", Absent, Absent, covering, Under(kCover, covering)},
      {"screen after a stale wallpaper", Absent, Stale, covering, Under(kCover, covering)},
      {"screen after both gone when read", Unreadable, Unreadable, covering,
       Under(kCover, covering)},
      {"the part under a monitor's window", Present, Present, monitor, Under(kScreenshot, monitor)},
      {"the part under a quarter of the screen", Absent, Present, quarter,
       Under(kWallpaper, quarter)},
      {"a preview fits the whole screenshot", Present, Present, preview, Fitted(kScreenshot)},
      {"a preview fits the whole wallpaper", Absent, Present, preview, Fitted(kWallpaper)},
      {"a preview fits the whole screen", Absent, Stale, preview, Fitted(kCover)},
      {"a wider preview keeps the proportions, black beside", Present, Absent, widePreview,
       Fitted(kScreenshot, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlatform os(kScreen);
    os.SetDesktop(PixelBuffer{64, 48, std::vector<Pixel>(64 * 48, kHostCover)});
    const NativeHandle host = os.AddForeignWindow("host", c.window);
    os.SetHostScreenshot(host, With(c.screenshot, kScreenshot));
    os.SetWallpaper(With(c.wallpaper, kWallpaper));
    const PixelSize size{c.window.width, c.window.height};
    const SharedPixels copy = os.CopyHostedDesktop(host, size, {});
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy.width, size.width);
    ASSERT_EQ(copy.height, size.height);
    int wrong = 0;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const Pixel shown = copy.pixels.get()[static_cast<std::ptrdiff_t>(y) * copy.stride + x];
        if (shown != c.expected(x, y) && wrong++ < 3) {
          ADD_FAILURE() << "at " << x << ',' << y << ": " << std::hex << shown << " not "
                        << c.expected(x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(HostedDesktop, APictureOfTheWindowsOwnSizeIsTheWindowsWhole) {
  // A host that grabs each monitor apart leaves a picture of that monitor on its window.
  HeadlessPlatform os(kScreen);
  const NativeHandle host = os.AddForeignWindow("host", {32, 0, 32, 48});
  os.SetHostScreenshot(host, Published::Of(Blocks(kScreenshot, {32, 48})));
  const SharedPixels copy = os.CopyHostedDesktop(host, {32, 48}, {});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy.pixels.get()[0], Block(kScreenshot, 0, 0));
  EXPECT_EQ(copy.pixels.get()[47 * copy.stride + 31], Block(kScreenshot, 7, 11));
}

TEST(HostedDesktop, AWallpaperSmallerThanTheScreenIsFittedOverIt) {
  // As one left from before the screen grew: half as large, so every pixel shows twice.
  HeadlessPlatform os(kScreen);
  const NativeHandle host = os.AddForeignWindow("host", {0, 0, 64, 48});
  os.SetWallpaper(Published::Of(Blocks(kWallpaper, {32, 24})));
  const SharedPixels copy = os.CopyHostedDesktop(host, {64, 48}, {});
  ASSERT_TRUE(copy);
  for (const auto& [x, y] : {std::pair{0, 0}, {7, 7}, {8, 8}, {63, 47}, {40, 9}}) {
    EXPECT_EQ(copy.pixels.get()[y * copy.stride + x], Block(kWallpaper, x / 8, y / 8))
        << x << ',' << y;
  }
}

TEST(HostedDesktop, APictureFarLargerThanTheScreenIsNoPictureOfIt) {
  HeadlessPlatform os(kScreen);
  const NativeHandle host = os.AddForeignWindow("host", {0, 0, 64, 48});
  os.SetHostScreenshot(host, Published::Of(Blocks(kScreenshot, {129, 48})));
  os.SetWallpaper(Published::Of(Blocks(kWallpaper)));
  const SharedPixels copy = os.CopyHostedDesktop(host, {64, 48}, {});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy.pixels.get()[0], Block(kWallpaper, 0, 0));
}

TEST(HostedDesktop, TheRootStandsForTheWholeScreenAndTheCallIsRecorded) {
  HeadlessPlatform os(kScreen);
  os.SetWallpaper(Published::Of(Blocks(kWallpaper)));
  const SharedPixels copy = os.CopyHostedDesktop(0, kScreen, {});
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy.pixels.get()[47 * copy.stride + 63], Block(kWallpaper, 15, 11));
  EXPECT_TRUE(os.calls.Made(call::CopyHostedDesktop{0, kScreen}));
}

}  // namespace
}  // namespace kel::platform::headless
