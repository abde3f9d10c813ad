#include "app/program.h"
#include "dialog/dialog.h"
#include "platform/x11/window.h"
