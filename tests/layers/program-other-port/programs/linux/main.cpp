#include "platform/win32/wide_text.h"
