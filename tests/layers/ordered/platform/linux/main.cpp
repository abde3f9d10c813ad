#include "app/program.h"
#include "platform/x11/window.h"
