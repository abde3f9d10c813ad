#include <string>
#include "dialog/dialog.h"
#include "display/screen.h"
#include "platform/platform.h"
