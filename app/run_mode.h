// What a host's argument text asks for, read from the text alone: nothing is looked up and no
// window is made, so every text can be tried quickly. Main carries the choice out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kel::app {

enum class RunMode {
  Display,    // "S", or no argument at all
  Dialog,     // "C"
  Preview,    // "P", inside the host's window
  EndAtOnce,  // anything else
};

struct RunRequest {
  RunMode mode = RunMode::EndAtOnce;
  // The preview's host: the number from the fourth character on, decimal or "0x" hex; 0 when
  // there is none.
  std::uint32_t previewHost = 0;
};

// The second character of the argument text, upper-cased; empty when there is none.
std::string ModeLetter(std::string_view argumentText);

// The mode alone, from the mode letter; nothing else of the text is read.
RunMode ModeOf(std::string_view argumentText);

// Raises classic_rules::Failure for a preview whose number is too large to be a window's, which
// ends the start as any failure in Main does.
RunRequest ReadRunRequest(std::string_view argumentText);

}  // namespace kel::app
