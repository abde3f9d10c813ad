// Reading what the disk audio driver wrote (44.1 kHz, stereo, 16 bits) as a list of short
// windows, each with its loudness and its pitch, and the runs of one tone they form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kel::music::real_audio {

inline constexpr double kRate = 44100;

struct Window {
  double startMs = 0;
  double rms = 0;  // of the left channel, full scale 32768
  double hz = 0;   // from its zero crossings
};

struct ToneRun {
  double startMs = 0;
  double endMs = 0;
  double hz = 0;
  double Length() const { return endMs - startMs; }
};

std::vector<Window> Analyse(const std::filesystem::path& raw, double windowMs);

// Consecutive loud windows of about one pitch; a run shorter than `minWindows` is dropped,
// which also drops the odd window where a tone starts or changes.
std::vector<ToneRun> ToneRuns(const std::vector<Window>& windows, double loudRms, int minWindows);

bool NearTone(double hz, double tone);  // within 12 %

// Longest stretch of quiet windows between the first and the last loud one, in ms.
double LongestGapMs(const std::vector<Window>& windows, double loudRms, double windowMs);

// The last `ms` of the output hold no loud window.
bool QuietAtTheEnd(const std::vector<Window>& windows, double loudRms, double ms, double windowMs);

std::string Describe(const std::vector<ToneRun>& runs);

}  // namespace kel::music::real_audio
