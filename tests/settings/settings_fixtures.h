// Small helpers for the settings tests: a fresh folder per test, raw file bytes, and the
// six keys as they stand in a code page 932 file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/test_folder.h"

namespace kel::settings::fixtures {

namespace fs = std::filesystem;

// The keys' code page 932 bytes.
inline const std::string kBackKind932 = "\x94\x77\x8C\x69\x8B\xE6\x95\xAA";
inline const std::string kBackColor932 = "\x94\x77\x8C\x69\x90\x46";
inline const std::string kMarchInterval932 = "\x8D\x73\x90\x69\x8A\xD4\x8A\x75";
inline const std::string kBgmKind932 = "BGM\x8B\xE6\x95\xAA";
inline const std::string kBgmRepeat932 = "BGM\xD8\xCB\xDF\xB0\xC4";
inline const std::string kBgmFile932 = "BGM\xCC\xA7\xB2\xD9";

inline std::string Line(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + std::string(value) + "\r\n";
}

inline void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A folder of its own for each test, removed afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  const fs::path& Folder() const { return folder_.Path(); }

 private:
  kel::testing::TestFolder folder_;
};

}  // namespace kel::settings::fixtures
