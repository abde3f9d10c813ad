// Plays music through the real Linux devices, with SDL's disk audio driver standing in for
// the sound card, and checks what came out by its loudness and pitch. The music logic runs
// as the display drives it; the pauses between polls stand in for the display's timers.
//
//   kelvadrin_audio_check <scenario> <folder with the fixtures made by make_fixtures.sh>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "music/background_music.h"
#include "platform/linux/audio/linux_media.h"
#include "platform/mci/mci_errors.h"
#include "tests/music/real_audio/pcm_analysis.h"

namespace kel::music::real_audio {
namespace {

namespace fs = std::filesystem;

constexpr double kLoud = 1000;  // the fixtures' tones have an RMS near 11500
constexpr double kPitchWindowMs = 20;

void Wait(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool Check(bool condition, const std::string& what, const std::vector<ToneRun>& runs = {}) {
  if (!condition) std::fprintf(stderr, "FAILED: %s\n%s", what.c_str(), Describe(runs).c_str());
  return condition;
}

// The output of one session goes to its own file; the session ends when the media is gone.
fs::path SendOutputTo(const fs::path& work, const std::string& name) {
  const fs::path raw = work / (name + ".raw");
  fs::remove(raw);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  return raw;
}

int CountNear(const std::vector<ToneRun>& runs, double tone) {
  int count = 0;
  for (const ToneRun& run : runs) count += NearTone(run.hz, tone) ? 1 : 0;
  return count;
}

bool Mp3IsHeardAndHeardAgain(const fs::path& work) {
  const fs::path raw = SendOutputTo(work, "mp3");
  auto media = platform::CreateLinuxMultimedia();
  settings::Settings settings;
  settings.BgmKind = settings::MusicKind::MusicFile;
  settings.BgmFile = (work / "tone 440.mp3").string();  // the blank tests the quoting
  BackgroundMusic bgm{*media, settings};
  bgm.Mp3OpenPlay();
  for (int tick = 0; tick < 8; ++tick) {
    Wait(500);
    bgm.Mp3Poll();
  }
  bgm.Mp3Close();
  Wait(800);
  media.reset();

  const auto windows = Analyse(raw, kPitchWindowMs);
  const auto runs = ToneRuns(windows, kLoud, 3);
  bool ok = Check(CountNear(runs, 440) >= 2, "the MP3 plays, ends and plays again", runs);
  ok &= Check(CountNear(runs, 440) == static_cast<int>(runs.size()), "only 440 Hz", runs);
  ok &= Check(!runs.empty() && runs[0].Length() >= 700, "the first play runs ~1 s", runs);
  ok &= Check(QuietAtTheEnd(windows, kLoud, 300, kPitchWindowMs), "silence after the end");
  return ok;
}

bool WavLoopsWithoutAGap(const fs::path& work) {
  const fs::path raw = SendOutputTo(work, "wav");
  auto media = platform::CreateLinuxMultimedia();
  settings::Settings settings;
  settings.BgmKind = settings::MusicKind::MusicFile;
  settings.BgmFile = (work / "tone880.wav").string();
  BackgroundMusic bgm{*media, settings};
  bgm.WavPlay();
  Wait(1500);
  bgm.WavStop();
  Wait(800);
  media.reset();

  const auto windows = Analyse(raw, kPitchWindowMs);
  const auto runs = ToneRuns(windows, kLoud, 3);
  const auto fine = Analyse(raw, 5);
  bool ok = Check(runs.size() == 1 && NearTone(runs[0].hz, 880), "one run of 880 Hz", runs);
  ok &= Check(!runs.empty() && runs[0].Length() >= 1000, "longer than three loops", runs);
  ok &= Check(LongestGapMs(fine, kLoud, 5) == 0, "no quiet 5 ms between the loops");
  ok &= Check(QuietAtTheEnd(windows, kLoud, 300, kPitchWindowMs), "silence after the end");
  return ok;
}

// Tracks 1, 2 and 3 of the image are one second each of 330, 660 and 990 Hz.
std::vector<ToneRun> PlayDisc(const fs::path& work, const std::string& name, std::int16_t bgmRepeat,
                              bool& polledThrough) {
  const fs::path raw = SendOutputTo(work, name);
  auto media = platform::CreateLinuxMultimediaWithCdImage(work / "disc.cue");
  settings::Settings settings;
  settings.BgmKind = settings::MusicKind::AudioCd;
  settings.BgmRepeat = bgmRepeat;
  BackgroundMusic bgm{*media, settings};
  bgm.CdOpen();
  polledThrough = true;
  for (int tick = 0; tick < 23; ++tick) {
    Wait(200);
    bgm.CdPoll();
    polledThrough &= bgm.CdPollContinues;
  }
  bgm.CdClose();
  Wait(800);
  media.reset();
  const auto windows = Analyse(raw, kPitchWindowMs);
  auto runs = ToneRuns(windows, kLoud, 3);
  if (!QuietAtTheEnd(windows, kLoud, 300, kPitchWindowMs)) runs.push_back({0, 0, -1});
  return runs;
}

bool CdRepeatsItsChosenTrack(const fs::path& work) {
  bool polled = false;
  const auto runs = PlayDisc(work, "cd-repeat", 2, polled);
  bool ok = Check(polled, "every poll succeeds");
  ok &= Check(CountNear(runs, 660) >= 3, "track 2 plays again and again", runs);
  ok &= Check(CountNear(runs, 330) == 0, "track 1 is never heard", runs);
  for (const ToneRun& run : runs) {
    ok &= Check(run.hz > 0, "silence after the end", runs);
    if (NearTone(run.hz, 990)) ok &= Check(run.Length() <= 500, "only a moment of track 3", runs);
  }
  return ok;
}

bool CdPlaysTheWholeDiscAgain(const fs::path& work) {
  bool polled = false;
  const auto runs = PlayDisc(work, "cd-disc", 0, polled);
  bool ok = Check(polled, "every poll succeeds");
  const double order[] = {330, 660, 990, 330};
  ok &= Check(runs.size() >= 4, "the disc plays through and starts again", runs);
  for (std::size_t i = 0; ok && i < 4; ++i) {
    ok &= Check(NearTone(runs[i].hz, order[i]), "tracks in disc order", runs);
  }
  ok &= Check(runs.back().hz > 0, "silence after the end", runs);
  return ok;
}

bool BadFilesStaySilent(const fs::path& work) {
  bool ok = true;
  for (const char* name : {"empty.mp3", "random.mp3", "text.mp3", "truncated.mp3", "missing.mp3",
                           "folder.mp3", "pipe.mp3", "empty.wav", "random.wav", "text.wav",
                           "truncated.wav", "missing.wav", "folder.wav", "pipe.wav"}) {
    const fs::path raw = SendOutputTo(work, std::string("bad-") + name);
    auto media = platform::CreateLinuxMultimedia();
    settings::Settings settings;
    settings.BgmKind = settings::MusicKind::MusicFile;
    settings.BgmFile = (work / name).string();
    BackgroundMusic bgm{*media, settings};
    if (BgmFileEnding(settings.BgmFile) == "WAV") {
      bgm.WavPlay();
      Wait(400);
      bgm.WavStop();
    } else {
      bgm.Mp3OpenPlay();
      const platform::MciReply mode = media->SendCommand("status MP3Play mode", 30);
      std::printf("%s: the device %s\n", name,
                  mode.code == 0 ? ("opened, " + mode.answer).c_str() : "did not open");
      for (int tick = 0; tick < 3; ++tick) {
        Wait(150);
        bgm.Mp3Poll();
      }
      bgm.Mp3Close();
    }
    Wait(200);
    media.reset();
    // Not a click: nothing above a whisper anywhere.
    const auto runs = ToneRuns(Analyse(raw, kPitchWindowMs), 30, 1);
    ok &= Check(runs.empty(), std::string("no sound from ") + name, runs);
  }
  return ok;
}

// What a run without sound must still do: every command fails as it should, nothing breaks.
// The disc answers `discPlays` to play: a drive that cannot sound, or none at all.
bool SilenceBreaksNothing(const fs::path& work, std::uint32_t discPlays) {
  auto media = platform::CreateLinuxMultimediaWithCdImage(work / "disc.cue");
  settings::Settings settings;
  settings.BgmFile = (work / "tone880.wav").string();
  BackgroundMusic bgm{*media, settings};
  bool ok = Check(media->WaveOutputDeviceCount() == 0, "no wave output device");
  bgm.WavPlay();
  bgm.WavStop();
  const std::string open = "open \"" + (work / "tone 440.mp3").string() + "\" type MPEGVideo";
  ok &= Check(media->SendCommand(open + " alias a", 0).code == platform::mci::kNoAudioOutput,
              "an MP3 cannot open");
  bgm.CdOpen();
  ok &= Check(media->SendCommand("play cdaudio", 0).code == discPlays, "the disc cannot play");
  bgm.CdPoll();
  bgm.CdClose();

  // Whatever drive this machine has, asking it must not break anything either.
  auto drive = platform::CreateLinuxMultimedia();
  BackgroundMusic onDrive{*drive, settings};
  onDrive.CdOpen();
  onDrive.CdPoll();
  onDrive.CdClose();
  return ok;
}

bool NoSoundDeviceBreaksNothing(const fs::path& work) {
  setenv("SDL_AUDIODRIVER", "kelvadrin-no-such-driver", 1);
  return SilenceBreaksNothing(work, platform::mci::kPlaybackFailed);
}

// Run from a folder without the audio module beside it, as an install that lost it would.
bool NoAudioModuleBreaksNothing(const fs::path& work) {
  const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
  if (!Check(!fs::exists(folder / "kelvadrin-audio.so"), "no audio module beside the program")) {
    return false;
  }
  SendOutputTo(work, "no-module");  // a sound device there would be, were the module loaded
  return SilenceBreaksNothing(work, platform::mci::kUnknownDevice);
}

}  // namespace
}  // namespace kel::music::real_audio

int main(int argc, char** argv) {
  using namespace kel::music::real_audio;
  const std::map<std::string, std::function<bool(const std::filesystem::path&)>> scenarios = {
      {"mp3", Mp3IsHeardAndHeardAgain},          {"wav", WavLoopsWithoutAGap},
      {"cd-repeat", CdRepeatsItsChosenTrack},    {"cd-disc", CdPlaysTheWholeDiscAgain},
      {"bad-files", BadFilesStaySilent},         {"no-device", NoSoundDeviceBreaksNothing},
      {"no-module", NoAudioModuleBreaksNothing},
  };
  const auto scenario = argc == 3 ? scenarios.find(argv[1]) : scenarios.end();
  if (scenario == scenarios.end()) {
    std::fprintf(stderr, "usage: %s <scenario> <fixture folder>\n", argv[0]);
    return 2;
  }
  const bool ok = scenario->second(argv[2]);
  std::printf("%s: %s\n", argv[1], ok ? "passed" : "FAILED");
  return ok ? 0 : 1;
}
