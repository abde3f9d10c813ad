// Result codes of the command-string interpreter. 0 is success; 263 is the well-known code
// for a device that is not open or not known, the rest are ours.
#pragma once

#include <cstdint>
#include <string>

namespace kel::platform::mci {

enum MciError : std::uint32_t {
  kMciOk = 0,
  kUnknownDevice = 263,
  kUnknownCommand = 321,
  kBadParameter = 322,
  kNotReady = 323,
  kCannotOpenFile = 324,
  kAlreadyOpen = 325,
  kNoAudioOutput = 326,
  kOutOfRange = 327,
  kNoDrive = 328,
  kPlaybackFailed = 329,
};

std::string MciErrorText(std::uint32_t code);

// What one command gives back: its code and, on success, its answer.
struct CommandResult {
  std::uint32_t code = kMciOk;
  std::string answer;
};

}  // namespace kel::platform::mci
