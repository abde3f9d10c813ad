#include "platform/win32/winmm_multimedia.h"

#include <windows.h>
// after windows.h, which it builds on
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <string_view>

#include "platform/win32/media_thread.h"
#include "platform/win32/wide_text.h"

namespace kel::platform::win32 {
namespace {

// How long closing a device may keep the program: the media layer has been seen to take over
// 20 s to close an MP3 device.
constexpr std::chrono::milliseconds kCloseDeadline{700};

std::atomic<bool> closeLeftRunning{false};

bool IsClose(std::string_view command) {
  const std::size_t start = command.find_first_not_of(' ');
  if (start == std::string_view::npos || command.size() - start < 5) return false;
  const std::string_view verb = command.substr(start, 5);
  const bool close =
      std::equal(verb.begin(), verb.end(), "close", [](char a, char b) { return (a | 0x20) == b; });
  return close && (command.size() - start == 5 || command[start + 5] == ' ');
}

// At most `capacity` bytes less the terminator, never cutting a character in two.
std::string Truncated(std::string text, std::size_t capacity) {
  const std::size_t limit = capacity == 0 ? 0 : capacity - 1;
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

MciReply Send(const std::wstring& wide, std::size_t answerCapacity) {
  const UINT capacity = static_cast<UINT>(std::min<std::size_t>(answerCapacity, INT_MAX));
  std::wstring answer(capacity, L'\0');
  MciReply reply;
  reply.code =
      mciSendStringW(wide.c_str(), capacity > 0 ? answer.data() : nullptr, capacity, nullptr);
  if (reply.code == 0 && capacity > 0) {
    answer.resize(answer.find(L'\0') == std::wstring::npos ? capacity - 1 : answer.find(L'\0'));
    reply.answer = Truncated(Narrow(answer), answerCapacity);
  }
  return reply;
}

}  // namespace

bool DeviceStillClosing() {
  return closeLeftRunning;
}

WinmmMultimedia::WinmmMultimedia() : devices_(std::make_unique<MediaThread>(kCloseDeadline)) {}

WinmmMultimedia::~WinmmMultimedia() {
  if (!devices_->Finish()) closeLeftRunning = true;
}

MciReply WinmmMultimedia::SendCommand(std::string_view command, std::size_t answerCapacity) {
  // A close that overruns is left to finish on the devices' thread, or to end with the process;
  // the program goes on as after a close that failed.
  const auto reply = std::make_shared<MciReply>();
  const auto send = [reply, wide = Widen(command), answerCapacity] {
    *reply = Send(wide, answerCapacity);
  };
  if (devices_->Run(send, IsClose(command))) return *reply;
  closeLeftRunning = true;
  return {MCIERR_INTERNAL, {}};
}

std::string WinmmMultimedia::ErrorText(std::uint32_t code) {
  wchar_t text[256] = {};
  if (!mciGetErrorStringW(code, text, static_cast<UINT>(std::size(text)))) return {};
  return Narrow(text);
}

bool WinmmMultimedia::PlayLoopingSound(std::string_view path) {
  // Asynchronous and looping, nothing more: the name is looked up as the sound player does.
  return PlaySoundW(Widen(path).c_str(), nullptr, SND_ASYNC | SND_LOOP) != FALSE;
}

void WinmmMultimedia::StopSound() {
  PlaySoundW(nullptr, nullptr, 0);
}

int WinmmMultimedia::WaveOutputDeviceCount() {
  return static_cast<int>(waveOutGetNumDevs());
}

}  // namespace kel::platform::win32
