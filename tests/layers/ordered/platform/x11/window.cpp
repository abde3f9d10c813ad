#include <X11/Xlib.h>
#include "platform/platform.h"
#include "platform/posix/folders.h"
