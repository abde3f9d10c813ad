#include "dialog/settings_dialog.h"
