#include "controls/button.h"
#include "settings/settings.h"
