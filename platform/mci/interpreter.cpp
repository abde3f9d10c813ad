/*
 * Parses MCI command strings and sends them to the single cdaudio device or to streams kept by
 * lowercased name. SendCommand splits the text, Run routes it by verb and device name, and each
 * device returns a code and an answer, which SendCommand cuts to the caller's capacity. Open
 * creates devices through MediaDevices; close destroys them.
 */
#include "platform/mci/interpreter.h"

#include "platform/mci/command_words.h"

namespace kel::platform::mci {
namespace {

constexpr std::string_view kCdAudio = "cdaudio";

const char* StreamModeText(StreamMode mode) {
  switch (mode) {
    case StreamMode::Playing:
      return "playing";
    case StreamMode::Paused:
      return "paused";
    case StreamMode::Stopped:
      break;
  }
  return "stopped";
}

}  // namespace

MciInterpreter::MciInterpreter(std::unique_ptr<MediaDevices> devices)
    : devices_(std::move(devices)) {}

MciInterpreter::~MciInterpreter() {
  // Players go before the devices they play on.
  streams_.clear();
  cd_.reset();
  devices_->StopSound();
}

MciReply MciInterpreter::SendCommand(std::string_view command, std::size_t answerCapacity) {
  const auto words = SplitCommandWords(command);
  // Fewer than two words name no device, so that counts as an unknown command, as does an unclosed
  // quote.
  CommandResult result =
      words && words->size() >= 2 ? Run(*words) : CommandResult{kUnknownCommand, {}};
  MciReply reply{result.code, {}};
  if (result.code == kMciOk && answerCapacity > 0) {
    reply.answer = std::move(result.answer);
    // The capacity counts a terminating null, so capacity 5 keeps four characters; capacity 0
    // gives no answer.
    if (reply.answer.size() > answerCapacity - 1) reply.answer.resize(answerCapacity - 1);
  }
  return reply;
}

std::string MciInterpreter::ErrorText(std::uint32_t code) {
  return MciErrorText(code);
}

bool MciInterpreter::PlayLoopingSound(std::string_view path) {
  return devices_->PlayLoopingSound(path);
}

void MciInterpreter::StopSound() {
  devices_->StopSound();
}

int MciInterpreter::WaveOutputDeviceCount() {
  return devices_->AudioOutputAvailable() ? 1 : 0;
}

CommandResult MciInterpreter::Run(const std::vector<std::string>& words) {
  const std::string verb = LowerAscii(words[0]);
  if (verb == "open") return Open(words);
  const std::string device = LowerAscii(words[1]);
  if (device == kCdAudio) {
    // Close is handled here rather than in CdAudioDevice::Run, because only the owner can destroy
    // the device.
    if (!cd_) return {kUnknownDevice, {}};
    if (verb == "close" && words.size() == 2) {
      cd_.reset();
      return {};
    }
    return cd_->Run(words);
  }
  const auto stream = streams_.find(device);
  if (stream == streams_.end()) return {kUnknownDevice, {}};
  if (verb == "close" && words.size() == 2) {
    streams_.erase(stream);
    return {};
  }
  return RunStream(*stream->second, words);
}

CommandResult MciInterpreter::Open(const std::vector<std::string>& words) {
  if (WordsAre(words, 0, {"open", kCdAudio})) return OpenCdAudio();
  return OpenStream(words);
}

CommandResult MciInterpreter::OpenCdAudio() {
  if (cd_) return {kAlreadyOpen, {}};
  auto drive = devices_->OpenCdDrive();
  if (!drive) return {kNoDrive, {}};
  auto toc = drive->ReadToc();
  if (!toc || toc->tracks.empty()) return {kNotReady, {}};
  cd_.emplace(std::move(drive), std::move(*toc));
  return {};
}

// open <file> type MPEGVideo [alias <name>], the flags in either order.
CommandResult MciInterpreter::OpenStream(const std::vector<std::string>& words) {
  const std::string& path = words[1];
  std::optional<std::string> type;
  std::optional<std::string> alias;
  for (std::size_t i = 2; i < words.size(); i += 2) {
    const std::string flag = LowerAscii(words[i]);
    // Any other flag selects alias here but is then rejected by the test below, as is a repeated
    // flag or one without a value.
    std::optional<std::string>& target = flag == "type" ? type : alias;
    if ((flag != "type" && flag != "alias") || target || i + 1 >= words.size()) {
      return {kBadParameter, {}};
    }
    target = LowerAscii(words[i + 1]);
  }
  if (!type || *type != "mpegvideo") return {kUnknownDevice, {}};
  // Without an alias, the device is named by its lowercased path, so later commands must repeat
  // the path, in any case.
  const std::string name = alias ? *alias : LowerAscii(path);
  // A stream cannot take the name cdaudio, since Run always routes that name to the CD device.
  if (name == kCdAudio || streams_.contains(name)) return {kAlreadyOpen, {}};
  if (!devices_->AudioOutputAvailable()) return {kNoAudioOutput, {}};
  auto stream = devices_->OpenStream(path);
  if (!stream) return {kCannotOpenFile, {}};
  streams_.emplace(name, std::move(stream));
  return {};
}

CommandResult MciInterpreter::RunStream(StreamPlayer& stream,
                                        const std::vector<std::string>& words) {
  const std::string verb = LowerAscii(words[0]);
  if (verb == "status") {
    if (!WordsAre(words, 2, {"mode"})) return {kBadParameter, {}};
    return {kMciOk, StreamModeText(stream.Mode())};
  }
  if (verb == "stop" && words.size() == 2) {
    stream.Stop();
    return {};
  }
  if (verb == "play") {
    std::optional<std::int64_t> from;
    if (words.size() == 4 && WordIs(words[2], "from")) {
      // A from value that is not a plain number is reported as out of range, not as a bad
      // parameter.
      from = ReadUnsigned(words[3]);
      if (!from) return {kOutOfRange, {}};
    } else if (words.size() != 2) {
      return {kBadParameter, {}};
    }
    return stream.Play(from) ? CommandResult{} : CommandResult{kPlaybackFailed, {}};
  }
  return {kUnknownCommand, {}};
}

}  // namespace kel::platform::mci
