#pragma once
// Automatic cloning: clone dabs painted over a rectangle of the current document without a stroke.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Paints over area and gives the rectangle it changed in *changed; answers the auto-clone value to record
// (0 when nothing was painted). The dab placement is not built yet: nothing is painted.
int32_t run_auto_clone(const Rect* area, Rect* changed, bool check_abort, int32_t value);
