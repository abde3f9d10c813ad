// A recorded run: the display path on the headless port, each step written as a PNG file.
#pragma once

#include "app/our_arguments.h"

namespace kel::app {

// Exit status: 0 when every frame was written, 1 when the display never started, 2 when an
// argument, the desktop picture or the folder was unusable or a frame could not be written
// whole (with one line on stderr).
int RecordRun(const RecordOptions& options);

}  // namespace kel::app
