#include "basic/numbers.h"
