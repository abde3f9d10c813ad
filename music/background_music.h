// BackgroundMusic: the background music. A thin layer over the multimedia command strings
// (MciSend, MciQuery, MciPlay), the audio CD with its poll, and MP3 and WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "settings/settings.h"

namespace kel::music {

class BackgroundMusic {
 public:
  // Answer buffers offered to the device: MciSend's, the CD mode query's (256 bytes offered
  // as 255) and the MP3 mode query's.
  static constexpr std::size_t kMciAnswerBuffer = 512;
  static constexpr std::size_t kCdModeBufferLength = 255;
  static constexpr std::size_t kMp3ModeBuffer = 30;

  BackgroundMusic(platform::Multimedia& media, const settings::Settings& settings);

  // Command layer. A command that fails answers nothing.
  platform::MciReply MciSend(std::string_view command);
  // The answer, or "Error:" and the result code as a signed 32-bit number.
  std::string MciQuery(std::string_view command);
  std::int32_t MciPlay(std::string_view device, std::string_view from, std::string_view to);

  // Audio CD.
  void CdOpen();
  void CdPoll();
  void CdClose();

  // WAV and MP3 files.
  void WavPlay();
  void WavStop();
  void Mp3OpenPlay();
  bool Mp3IsPlaying();
  void Mp3Poll();
  void Mp3Close();

  // Whether the CD poll should go on: false once the disc could not be queried.
  bool CdPollContinues = false;

 private:
  // Sends a command with no answer buffer; the result is not looked at.
  void SendIgnoringResult(std::string_view command);
  // The poll's work: the current track and the number of tracks, the disc's mode, then the
  // replay of the repeated track or of the whole disc. False where the poll has to stop.
  bool PollDisc();

  platform::Multimedia& media_;
  const settings::Settings& settings_;
};

// The last three characters of a music file's name, upper-cased: "WAV" and "MP3" choose the
// player, anything else plays nothing.
std::string BgmFileEnding(std::string_view bgmFile);

}  // namespace kel::music
