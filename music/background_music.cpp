/*
 * Drives background music through text commands sent to the multimedia layer: an audio CD polled
 * to keep one track or the whole disc playing, an MP3 restarted from the beginning whenever it
 * stops, and a WAV looped by the sound player. A failed command comes back with an empty answer,
 * and MciQuery turns a failure into an "Error:" text that QueryFailed spots, so the CD poll stops
 * at the first unanswered query. CdOpen must run before polling, because it sets the track-based
 * time format in which positions are read and replayed.
 */
#include "music/background_music.h"

#include <exception>

#include "classic_rules/numbers.h"

namespace kel::music {
namespace {

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool QueryFailed(std::string_view answer) {
  // The match ignores case, so MciQuery's "Error:5" upper-cases to "ERROR:5" and counts as failed.
  return UpperAscii(answer).find("ERR") != std::string::npos;
}

// A failed command leaves the answer buffer empty.
platform::MciReply Answered(platform::MciReply reply) {
  if (reply.code != 0) reply.answer.clear();
  return reply;
}

}  // namespace

std::string BgmFileEnding(std::string_view bgmFile) {
  // Byte-wise is enough: an ASCII byte in UTF-8 is always a character of its own.
  return UpperAscii(bgmFile.substr(bgmFile.size() < 3 ? 0 : bgmFile.size() - 3));
}

BackgroundMusic::BackgroundMusic(platform::Multimedia& media, const settings::Settings& settings)
    : media_(media), settings_(settings) {}

// Command layer.

platform::MciReply BackgroundMusic::MciSend(std::string_view command) {
  return Answered(media_.SendCommand(command, kMciAnswerBuffer));
}

std::string BackgroundMusic::MciQuery(std::string_view command) {
  platform::MciReply reply = MciSend(command);
  if (reply.code == 0) return std::move(reply.answer);
  return "Error:" + std::to_string(static_cast<std::int32_t>(reply.code));
}

std::int32_t BackgroundMusic::MciPlay(std::string_view device, std::string_view from,
                                      std::string_view to) {
  std::string command = "play " + std::string(device);
  if (!from.empty()) command += " from " + std::string(from);
  if (!to.empty()) command += " to " + std::string(to);
  return static_cast<std::int32_t>(MciSend(command).code);
}

void BackgroundMusic::SendIgnoringResult(std::string_view command) {
  media_.SendCommand(command, 0);
}

// Audio CD.

void BackgroundMusic::CdOpen() {
  SendIgnoringResult("open cdaudio");
  SendIgnoringResult("set cdaudio time format tmsf");
}

void BackgroundMusic::CdClose() {
  SendIgnoringResult("stop cdaudio");
  SendIgnoringResult("close cdaudio");
}

void BackgroundMusic::CdPoll() {
  // The flag is set before the poll, so only a failed or throwing poll leaves it false.
  CdPollContinues = true;
  bool goOn = false;
  try {
    goOn = PollDisc();
  } catch (const std::exception&) {
    goOn = false;
  }
  if (!goOn) CdPollContinues = false;
}

bool BackgroundMusic::PollDisc() {
  const std::string track = MciQuery("status cdaudio current track");
  if (QueryFailed(track)) return false;
  const std::string count = MciQuery("status cdaudio number of tracks");
  if (QueryFailed(count)) return false;

  const std::string mode =
      Answered(media_.SendCommand("status cdaudio mode", kCdModeBufferLength)).answer;
  // A failed mode query answers nothing, so it counts as not stopped and nothing is restarted.
  const bool stopped = mode.substr(0, 7) == "stopped";

  if (settings_.BgmRepeat != 0) {
    const auto trackNumber = classic_rules::ReadNumber(track);
    if (!trackNumber) return false;
    // With BgmRepeat 3, a disc on track 4 or at a stop is sent back to the start of track 3, which
    // is read as a position and passed unchanged to play.
    if (stopped || *trackNumber != settings_.BgmRepeat) {
      const std::string start =
          MciQuery("status cdaudio position track " + std::to_string(settings_.BgmRepeat));
      MciPlay("cdaudio", start, "");
    }
  } else if (stopped) {
    MciPlay("cdaudio", "", "");
  }
  return true;
}

// WAV and MP3 files.

void BackgroundMusic::WavPlay() {
  // Without a wave output device nothing is played.
  if (media_.WaveOutputDeviceCount() <= 0) return;
  media_.PlayLoopingSound(settings_.BgmFile);
}

void BackgroundMusic::WavStop() {
  media_.StopSound();
}

void BackgroundMusic::Mp3OpenPlay() {
  // A quote would end the quoted path early and let the rest of the name read as command
  // words; no file name can hold one, so such a setting plays nothing.
  if (settings_.BgmFile.find('"') != std::string::npos) return;
  const std::string open = "open \"" + settings_.BgmFile + "\" type MPEGVideo Alias MP3Play";
  if (media_.SendCommand(open, 0).code == 0) SendIgnoringResult("play MP3Play");
}

bool BackgroundMusic::Mp3IsPlaying() {
  const std::string mode =
      Answered(media_.SendCommand("status MP3Play mode", kMp3ModeBuffer)).answer;
  return mode.substr(0, 7) == "playing";
}

void BackgroundMusic::Mp3Poll() {
  // A failed status query also reads as not playing, so the file is restarted from 0.
  if (Mp3IsPlaying()) return;
  SendIgnoringResult("stop MP3Play");
  SendIgnoringResult("play MP3Play from 0");
}

void BackgroundMusic::Mp3Close() {
  SendIgnoringResult("stop MP3Play");
  SendIgnoringResult("close MP3Play");
}

}  // namespace kel::music
