/*
 * Reads a raw 16-bit stereo PCM file into fixed windows of its left channel, each with an RMS
 * loudness and a pitch estimated from zero crossings. It then groups loud windows of like pitch
 * into tone runs, finds the longest quiet gap and checks for trailing silence. Analyse comes
 * first; every other function works on its window list.
 */
#include "tests/music/real_audio/pcm_analysis.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace kel::music::real_audio {

std::vector<Window> Analyse(const std::filesystem::path& raw, double windowMs) {
  std::ifstream in(raw, std::ios::binary);
  std::vector<std::int16_t> left;
  std::int16_t frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);

  // The size is truncated to whole samples: 20 ms gives 882 samples.
  const auto size = static_cast<std::size_t>(kRate * windowMs / 1000.0);
  std::vector<Window> windows;
  // A partial window at the end is not analysed.
  for (std::size_t at = 0; at + size <= left.size(); at += size) {
    double energy = 0;
    int crossings = 0;
    for (std::size_t i = at; i < at + size; ++i) {
      energy += static_cast<double>(left[i]) * left[i];
      if (i > at && (left[i - 1] < 0) != (left[i] < 0)) ++crossings;
    }
    windows.push_back({static_cast<double>(at) * 1000.0 / kRate,
                       std::sqrt(energy / static_cast<double>(size)),
                       crossings / 2.0 / (windowMs / 1000.0)});
  }
  return windows;
}

bool NearTone(double hz, double tone) {
  return std::abs(hz - tone) <= 0.12 * tone;
}

std::vector<ToneRun> ToneRuns(const std::vector<Window>& windows, double loudRms, int minWindows) {
  std::vector<ToneRun> runs;
  // With a single window the length is 0, so a run ends at its last start.
  double windowMs = windows.size() > 1 ? windows[1].startMs - windows[0].startMs : 0;
  std::size_t i = 0;
  while (i < windows.size()) {
    if (windows[i].rms < loudRms) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < windows.size() && windows[end].rms >= loudRms &&
           NearTone(windows[end].hz, windows[i].hz)) {
      ++end;
    }
    if (static_cast<int>(end - i) >= minWindows) {
      double sum = 0;
      for (std::size_t k = i; k < end; ++k) sum += windows[k].hz;
      runs.push_back({windows[i].startMs, windows[end - 1].startMs + windowMs,
                      sum / static_cast<double>(end - i)});
    }
    i = end;
  }
  return runs;
}

double LongestGapMs(const std::vector<Window>& windows, double loudRms, double windowMs) {
  double longest = 0;
  double current = 0;
  bool started = false;
  for (const Window& w : windows) {
    if (w.rms >= loudRms) {
      // A gap counts only once a loud window closes it; quiet after the last loud window is never
      // a gap.
      if (started && current > longest) longest = current;
      started = true;
      current = 0;
    } else if (started) {
      current += windowMs;
    }
  }
  return longest;
}

bool QuietAtTheEnd(const std::vector<Window>& windows, double loudRms, double ms, double windowMs) {
  // Truncated: 300 ms of 20 ms windows checks the last 15.
  const auto count = static_cast<std::size_t>(ms / windowMs);
  if (windows.size() < count) return false;
  for (std::size_t i = windows.size() - count; i < windows.size(); ++i) {
    if (windows[i].rms >= loudRms) return false;
  }
  return true;
}

std::string Describe(const std::vector<ToneRun>& runs) {
  std::string text;
  for (const ToneRun& run : runs) {
    char line[96];
    std::snprintf(line, sizeof line, "  %7.0f-%7.0f ms  %5.0f Hz\n", run.startMs, run.endMs,
                  run.hz);
    text += line;
  }
  return text.empty() ? "  (silence)\n" : text;
}

}  // namespace kel::music::real_audio
