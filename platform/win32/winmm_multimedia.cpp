#include "platform/win32/winmm_multimedia.h"

#include <windows.h>
// after windows.h, which it builds on
#include <mmsystem.h>

#include <climits>

#include "platform/win32/wide_text.h"

namespace kel::platform::win32 {
namespace {

// At most `capacity` bytes less the terminator, never cutting a character in two.
std::string Truncated(std::string text, std::size_t capacity) {
  const std::size_t limit = capacity == 0 ? 0 : capacity - 1;
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace

MciReply WinmmMultimedia::SendCommand(std::string_view command, std::size_t answerCapacity) {
  const std::wstring wide = Widen(command);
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
