#include <windows.h>
#include "app/program.h"
#include "march/screen.h"
#include "platform/win32/wide_text.h"
