#include <stb/stb_image.h>
#include "assets/assets.h"
#include "classic_rules/numbers.h"
