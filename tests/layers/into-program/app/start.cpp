#include "programs/linux/main.h"
