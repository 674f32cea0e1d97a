#pragma once
// A 16.16 point, h then v, as positions cross between the view, clone mapping and strokes.
#include "Platform/DAR32_14/dar_types.h"

struct FixedPoint {
    Fixed h;
    Fixed v;
};
