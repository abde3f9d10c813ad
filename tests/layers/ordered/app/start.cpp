#include <string>
#include "dialog/dialog.h"
#include "march/screen.h"
#include "platform/platform.h"
