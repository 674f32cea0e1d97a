#include "Strokes/brush_tracking.h"

int32_t pressure_scale = 0x10000;
int32_t pressure_power = 0x20000;
