/*
 * Runs RecordRun end to end inside a scratch folder and checks both its exit status and the PNG
 * frames it writes. Each fixture test fills RecordOptions, may write a settings file into the
 * program folder first, and then inspects the frames byte by byte or by decoding them. In the
 * tests shown, status 0 means the frames were written, 1 means the display never started, and 2
 * means a desktop picture or frame folder was refused. A separate test covers WritePng on a device
 * that is always full.
 */
#include "app/record.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "forms/picture.h"
#include "forms/png_file.h"
#include "settings/settings_file.h"
#include "tests/test_folder.h"

namespace kel::app::record_test {
namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so
// callers check for emptiness before comparing two files.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordTest : public ::testing::Test {
 protected:
  // Every test gets a fresh root with a program folder that serves as the settings folder, plus
  // the fixed seed 4242, so two runs with the same options can be compared.
  void SetUp() override {
    root = scratch.Path();
    std::filesystem::create_directories(root / "program");
    options.settingsFolder = root / "program";
    options.seed = 4242;
  }

  // Writes the settings file that RecordRun reads from the settings folder. A failed write aborts
  // only this helper, as gtest's ASSERT does in a void function, and the test itself goes on.
  void WriteSettings(const settings::Settings& values) {
    ASSERT_TRUE(settings::WriteSettingsFile(values, root / "program" / "Kelvadrin.ini"));
  }

  kel::testing::TestFolder scratch;
  std::filesystem::path root;
  RecordOptions options;
};

// With steps = 3 a run leaves frames 0000 to 0003 and no frame 0004, so frame 0 is written before
// the first step. Both runs must match byte for byte.
TEST_F(RecordTest, TheSameSeedGivesTheSameFrames) {
  options.steps = 3;
  options.size = {320, 240};
  for (const char* run : {"a", "b"}) {
    options.folder = root / run;
    ASSERT_EQ(RecordRun(options), 0);
  }
  for (const char* frame : {"frame-0000.png", "frame-0001.png", "frame-0003.png"}) {
    // Without this check, two missing frames would compare equal as two empty strings.
    EXPECT_FALSE(Bytes(root / "a" / frame).empty());
    EXPECT_EQ(Bytes(root / "a" / frame), Bytes(root / "b" / frame)) << frame;
  }
  EXPECT_FALSE(std::filesystem::exists(root / "a" / "frame-0004.png"));
}

// The settings file sets a colour background and an interval of 150. Over 76 steps the column
// moves far enough into the 640-wide frame for all four skeletons to show as separate runs.
TEST_F(RecordTest, FourSkeletonsMarchOneIntervalApartOverTheChosenColour) {
  settings::Settings values;
  values.BackKind = settings::BackgroundKind::Colour;
  values.BackColor = 0x0000FF;  // red in the low byte
  values.MarchInterval = 150;
  WriteSettings(values);
  options.steps = 76;
  options.size = {640, 200};
  options.folder = root / "frames";
  ASSERT_EQ(RecordRun(options), 0);

  const auto first = forms::LoadPictureFile(options.folder / "frame-0000.png");
  ASSERT_TRUE(first);
  // A stored colour of 0x0000FF comes back as the pixel 0xFF0000, because the red byte moves from
  // low to high.
  EXPECT_EQ(first->At(0, 0), 0xFF0000u);

  const auto last = forms::LoadPictureFile(options.folder / "frame-0076.png");
  ASSERT_TRUE(last);
  // Columns holding any bone pixel form four runs whose left edges are the interval apart.
  std::vector<int> starts;
  bool inRun = false;
  for (int x = 0; x < last->Width(); ++x) {
    bool bone = false;
    // A column counts as bone if any of its pixels differs from the red background, and the scan
    // stops at the first such pixel. For example, runs starting at x = 10, 160, 310 and 460 pass
    // the check below.
    for (int y = 0; y < last->Height() && !bone; ++y) bone = last->At(x, y) != 0xFF0000;
    if (bone && !inRun) starts.push_back(x);
    inRun = bone;
  }
  ASSERT_EQ(starts.size(), 4u);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(starts[i] - starts[i - 1], 150);
}

// A desktop picture that does not exist, and a frame folder that is a regular file, are each
// refused with status 2.
TEST_F(RecordTest, BadDesktopOrFolderIsRefused) {
  options.desktop = root / "missing.png";
  options.folder = root / "frames";
  EXPECT_EQ(RecordRun(options), 2);
  options.desktop.reset();
  std::ofstream(root / "file") << "x";
  options.folder = root / "file";
  EXPECT_EQ(RecordRun(options), 2);
}

// A 1x1 PNG whose header claims another size; the pixels never decode, only the size is read.
void WritePngClaiming(const std::filesystem::path& file, std::uint32_t width,
                      std::uint32_t height) {
  // The length 16 is given explicitly because the literal holds NUL bytes, which a plain C-string
  // constructor would stop at.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t side : {width, height}) {
    // Writes each side as four bytes with the most significant byte first. For example, 16385
    // becomes 00 00 40 01.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(side >> shift);
  }
  // The tail is also built with an explicit length so that its NUL bytes are kept.
  bytes += std::string("\x08\x02\0\0\0\0\0\0\0", 9);
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST_F(RecordTest, OnlyARegularPictureOfScreenSizeIsTakenAsTheDesktop) {
  options.folder = root / "frames";
  std::filesystem::create_directories(root / "folder");
  // A width of 16385 with a height of 1, and a 12000 × 12000 picture, are both expected to be
  // refused using only the size the header claims.
  WritePngClaiming(root / "wide.png", 16385, 1);
  WritePngClaiming(root / "huge.png", 12000, 12000);
  std::ofstream(root / "big.png", std::ios::binary) << "x";
  // (256 << 20) + 1 = 268435457 bytes, which is one byte over 256 MiB. The file is extended with
  // resize_file rather than written.
  std::filesystem::resize_file(root / "big.png", (256u << 20) + 1);  // sparse: nothing is read
  // None of these five candidates may be taken as the desktop: a folder, a character device, two
  // oversized headers and an oversized file. Each must give status 2 before any frame is written.
  for (const std::filesystem::path& desktop :
       {root / "folder", std::filesystem::path("/dev/zero"), root / "wide.png", root / "huge.png",
        root / "big.png"}) {
    options.desktop = desktop;
    EXPECT_EQ(RecordRun(options), 2) << desktop;
    EXPECT_FALSE(std::filesystem::exists(options.folder / "frame-0000.png")) << desktop;
  }
}

// A write that fails only as the file closes (a full disk) still counts; a device written as a
// file stays where it is.
TEST(WritePng, AFailedWriteIsReportedAndLeavesNoFile) {
  // A 2 × 2 picture whose four pixels are listed row by row.
  const platform::PixelBuffer picture{2, 2, {0, 0xFFFFFF, 0xFF0000, 0x00FF00}};
  ASSERT_TRUE(std::filesystem::exists("/dev/full"));
  EXPECT_FALSE(forms::WritePng("/dev/full", picture));
  // Writing to /dev/full fails with ENOSPC. The test expects errno to still hold that value after
  // WritePng returns false.
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// What stands in a frame's place in a folder others share (mkdir /tmp/r; ln -s /tmp/victim
// /tmp/r/frame-0000.png) is never written through: it is refused with exit 2, a line naming it,
// and it and what it names stay as they were. A frame of an earlier recording is replaced.
TEST_F(RecordTest, AFramesPlaceHoldingAnythingButAFileIsRefusedAndLeftAsItIs) {
  const std::filesystem::path victim = root / "victim";
  std::ofstream(victim) << "kept";
  // Each case has a description that also names its own folder, a function that puts something at
  // frame 0's path, and the exit status expected.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& frame)> plant;
    int status;
  };
  for (const Case& c : {
           Case{"a link to another file",
                [&](const auto& frame) { std::filesystem::create_symlink(victim, frame); }, 2},
           Case{"a dangling link",
                [&](const auto& frame) {
                  std::filesystem::create_symlink(root / "nowhere" / "new", frame);
                },
                2},
           Case{"a folder", [&](const auto& frame) { std::filesystem::create_directory(frame); },
                2},
           Case{"a frame of an earlier recording",
                [&](const auto& frame) { std::ofstream(frame) << "old frame"; }, 0},
       }) {
    // A separate folder per case keeps what one case plants out of the next.
    options.folder = root / c.what;
    options.steps = 1;
    options.size = {16, 16};
    std::filesystem::create_directories(options.folder);
    const std::filesystem::path frame = options.folder / "frame-0000.png";
    c.plant(frame);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RecordRun(options), c.status) << c.what;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Bytes(victim), "kept") << c.what;
    // A dangling link points into root/nowhere. Following it would create that folder, so the
    // folder must still be missing afterwards.
    EXPECT_FALSE(std::filesystem::exists(root / "nowhere")) << c.what;
    // Only the case of an earlier frame is expected to succeed, and that frame must now decode as
    // a picture.
    if (c.status == 0) {
      EXPECT_TRUE(forms::LoadPictureFile(frame)) << c.what;
      continue;
    }
    EXPECT_NE(said.find(frame.string()), std::string::npos) << c.what << ": " << said;
    // is_symlink looks at the link itself, and is_directory covers the folder case, so the planted
    // thing must still be there as it was planted.
    EXPECT_TRUE(std::filesystem::is_symlink(frame) || std::filesystem::is_directory(frame))
        << c.what;
    // Nothing of ours was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(options.folder),
                            std::filesystem::directory_iterator()),
              1)
        << c.what;
  }
}

// Status 1 is kept for a display that fails at start-up, distinct from the 2 used for refused
// input, and no frame is written in that case.
TEST_F(RecordTest, ADisplayThatNeverStartedIsAFailure) {
  settings::Settings values;
  values.MarchInterval = 32767;  // the followers' places overflow at start-up
  values.BackKind = settings::BackgroundKind::Colour;
  WriteSettings(values);
  options.folder = root / "frames";
  EXPECT_EQ(RecordRun(options), 1);
  EXPECT_FALSE(std::filesystem::exists(options.folder / "frame-0000.png"));
}

}  // namespace
}  // namespace kel::app::record_test
