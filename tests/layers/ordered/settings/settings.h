#include "classic_rules/numbers.h"
