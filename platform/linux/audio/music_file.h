// A music file named in the settings: checked when they were read, but anything may stand at the
// name by the time it plays, a pipe that never writes included.
#pragma once

#include <string_view>

struct _Mix_Music;

namespace kel::platform::audio {

// The music in the file, streamed from it as it plays; nullptr when the name does not open,
// without waiting, as a regular file, or the file holds no music the mixer knows.
_Mix_Music* LoadMusicFile(std::string_view path);

}  // namespace kel::platform::audio
