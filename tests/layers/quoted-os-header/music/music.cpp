#include "sys/stat.h"
