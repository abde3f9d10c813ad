// A Multimedia that records what the music sends and answers from a script: commands not in
// the script succeed with an empty answer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kel::music::testing {

struct SentCommand {
  std::string command;
  std::size_t capacity = 0;
  friend bool operator==(const SentCommand&, const SentCommand&) = default;
};

class RecordingMedia : public platform::Multimedia {
 public:
  platform::MciReply SendCommand(std::string_view command, std::size_t capacity) override {
    sent.push_back({std::string(command), capacity});
    calls.emplace_back(command);
    const auto scripted = replies.find(std::string(command));
    platform::MciReply reply = scripted == replies.end() ? platform::MciReply{} : scripted->second;
    if (reply.answer.size() + 1 > capacity) reply.answer.resize(capacity > 0 ? capacity - 1 : 0);
    return reply;
  }
  std::string ErrorText(std::uint32_t code) override { return "error " + std::to_string(code); }
  bool PlayLoopingSound(std::string_view path) override {
    calls.push_back("PlayLoopingSound " + std::string(path));
    return true;
  }
  void StopSound() override { calls.emplace_back("StopSound"); }
  int WaveOutputDeviceCount() override { return waveDevices; }

  std::map<std::string, platform::MciReply> replies;
  std::vector<SentCommand> sent;
  std::vector<std::string> calls;  // commands and sound calls, in order
  int waveDevices = 1;
};

}  // namespace kel::music::testing
