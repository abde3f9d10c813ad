// The layer shell's generated client code. One of its requests has an argument named
// "namespace", a word C++ keeps for itself: it is renamed while the header is read.
#pragma once

#include <wayland-client.h>

#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
