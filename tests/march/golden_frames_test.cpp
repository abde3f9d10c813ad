// The frames a recorded run writes, byte for byte, against frames committed before the display's
// memory layout was changed. Drawing may be reorganised; what it draws may not.
//
// To write the fixtures again (only when the picture is meant to change), run the test with
// KELVADRIN_WRITE_GOLDEN_FRAMES=1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/record.h"
#include "settings/settings_file.h"

namespace kel::app {
namespace {

const std::filesystem::path kGoldenFolder = KELVADRIN_GOLDEN_FRAMES;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// FNV-1a: a fingerprint of every frame, so that all of them are checked while only a few are
// kept as pictures.
std::uint64_t Fingerprint(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string FrameName(int step) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", step);
  return name;
}

struct GoldenRun {
  const char* name;
  settings::BackgroundKind backKind;
  std::int32_t backColour;
  std::int16_t marchInterval;
  double seed;
};

// A desktop and a colour background, on a screen small enough that the column leaves it and
// turns several times within the recorded steps.
const GoldenRun kRuns[] = {
    {"desktop", settings::BackgroundKind::Desktop, 0, 75, 4242.0},
    {"colour", settings::BackgroundKind::Colour, 0x4080C0, 40, 30000.5},
};
constexpr int kSteps = 160;
const int kKeptSteps[] = {0, 1, 2, 25, 50, 60, 75, 100, 125, 160};

class GoldenFramesTest : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenFramesTest, RecordedFramesMatchTheCommittedOnes) {
  const GoldenRun& run = GetParam();
  const auto root =
      std::filesystem::temp_directory_path() / (std::string("kelvadrin-golden-") + run.name);
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "program");
  settings::Settings values;
  values.BackKind = run.backKind;
  values.BackColor = run.backColour;
  values.MarchInterval = run.marchInterval;
  ASSERT_TRUE(settings::WriteSettingsFile(values, root / "program" / "Kelvadrin.ini"));

  RecordOptions options;
  options.folder = root / "frames";
  options.steps = kSteps;
  options.size = {320, 240};
  options.seed = run.seed;
  options.settingsFolder = root / "program";
  ASSERT_EQ(RecordRun(options), 0);

  const std::filesystem::path golden = kGoldenFolder / run.name;
  const bool rewrite = std::getenv("KELVADRIN_WRITE_GOLDEN_FRAMES") != nullptr;
  if (rewrite) std::filesystem::create_directories(golden);
  for (const int step : kKeptSteps) {
    const std::string frame = FrameName(step);
    if (rewrite) {
      std::filesystem::copy_file(options.folder / frame, golden / frame,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    const std::string expected = Bytes(golden / frame);
    ASSERT_FALSE(expected.empty()) << "missing fixture " << (golden / frame);
    EXPECT_TRUE(Bytes(options.folder / frame) == expected) << run.name << " " << frame;
  }
  std::string fingerprints;
  for (int step = 0; step <= kSteps; ++step) {
    char line[48];
    std::snprintf(
        line, sizeof line, "%s %016llx\n", FrameName(step).c_str(),
        static_cast<unsigned long long>(Fingerprint(Bytes(options.folder / FrameName(step)))));
    fingerprints += line;
  }
  if (rewrite) std::ofstream(golden / "fingerprints.txt", std::ios::binary) << fingerprints;
  EXPECT_EQ(fingerprints, Bytes(golden / "fingerprints.txt")) << run.name;
  std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, GoldenFramesTest, ::testing::ValuesIn(kRuns),
                         [](const auto& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace kel::app
