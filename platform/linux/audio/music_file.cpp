#include "platform/linux/audio/music_file.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace kel::platform::audio {

Mix_Music* LoadMusicFile(std::string_view path) {
  // O_NONBLOCK: opening a pipe without a writer does not wait. What opened is judged, not the
  // name, which may have changed since it was looked at.
  const int descriptor =
      open(std::string(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) {
    close(descriptor);
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
  if (stream == nullptr) {
    std::fclose(file);
    return nullptr;
  }
  // The mixer closes the stream, and with it the file, when the music is freed or not loaded.
  return Mix_LoadMUS_RW(stream, 1);
}

}  // namespace kel::platform::audio
