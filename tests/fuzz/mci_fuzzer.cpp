// Any multimedia command strings, one a line, to our interpreter over devices that only
// remember what they were asked: every command gets an answer and nothing crashes.
#include <cstdlib>

#include "platform/mci/interpreter.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/music/fake_media_devices.h"

using namespace kel::platform::mci;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::FuzzInput input(data, size);
  const std::uint8_t world = input.Byte();
  testing::FakeWorld fake;
  fake.hasDrive = (world & 1) != 0;
  if (world & 2) fake.disc = testing::ThreeTrackDisc();
  fake.audioOutput = (world & 4) != 0;
  fake.readableFiles["a.mp3"] = (world & 8) != 0;
  MciInterpreter interpreter(std::make_unique<testing::FakeMediaDevices>(fake));
  std::string_view rest = input.Rest();
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view command = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const std::size_t capacity = command.size() % 300;
    const kel::platform::MciReply reply = interpreter.SendCommand(command, capacity);
    if (capacity > 0 && reply.answer.size() >= capacity) std::abort();
    interpreter.ErrorText(reply.code);
  }
  return 0;
}
