#include "platform/headless/calls.h"
