#include <stb/stb_image.h>
#include "assets/assets.h"
#include "basic/numbers.h"
