#include "platform/linux/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace kel::platform::audio {
namespace {

constexpr int kCdRate = 44100;
constexpr int kStereo = 2;
constexpr int kBufferFrames = 2048;

// SDL connects to the session bus as it starts, to ask the desktop portal for a realtime audio
// thread later. With no session bus libdbus launches one (dbus-launch), and the portal it then
// asks for starts its helpers (document portal, permission store, the GTK backend with its
// accessibility bus and virtual file system); all of them outlive the run. The music needs
// none of it, so SDL starts while the session bus's address names none ("disabled:", which
// libdbus refuses at once without launching anything), and leaves D-Bus alone for the rest of
// the process. The address is given back before SDL starts its own threads.
class NoSessionBusWhileSdlStarts {
 public:
  NoSessionBusWhileSdlStarts() {
    if (const char* address = std::getenv(kVariable)) saved_ = address;
    setenv(kVariable, "disabled:", 1);
  }
  ~NoSessionBusWhileSdlStarts() {
    if (saved_) {
      setenv(kVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kVariable);
    }
  }
  NoSessionBusWhileSdlStarts(const NoSessionBusWhileSdlStarts&) = delete;
  NoSessionBusWhileSdlStarts& operator=(const NoSessionBusWhileSdlStarts&) = delete;

 private:
  static constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";
  std::optional<std::string> saved_;
};

bool StartSdlAudio() {
  const NoSessionBusWhileSdlStarts noBus;
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace

SdlAudio::~SdlAudio() {
  if (!opened_.value_or(false)) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (opened_) return *opened_;
  opened_ = false;
  // The screen saver's own loop handles signals; SDL must not take them over.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!StartSdlAudio()) return false;
  Mix_Init(MIX_INIT_MP3);
  // No format changes allowed: SDL converts for the device, and we always see CD format.
  if (Mix_OpenAudioDevice(kCdRate, AUDIO_S16SYS, kStereo, kBufferFrames, nullptr, 0) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_SetPostMix(&SdlAudio::PostMix, this);
  opened_ = true;
  return true;
}

void SdlAudio::SetExtraSource(std::shared_ptr<MixSource> source) {
  std::shared_ptr<MixSource> old;
  {
    std::lock_guard lock(sourceMutex_);
    old = std::exchange(source_, std::move(source));
  }
}

void SdlAudio::PostMix(void* self, std::uint8_t* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(self);
  std::lock_guard lock(audio.sourceMutex_);
  if (!audio.source_) return;
  audio.source_->MixInto(std::span(reinterpret_cast<std::int16_t*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(std::int16_t)));
}

}  // namespace kel::platform::audio
