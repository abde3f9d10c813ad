#include "assets/assets.h"
#include "basic/numbers.h"
#include <stb/stb_image.h>
