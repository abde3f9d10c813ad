#include "platform/x11/x11_window.h"
