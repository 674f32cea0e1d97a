#pragma once
// Keeping a window rectangle on the screen.
#include "Platform/DAR32_14/dar_types.h"

// Moves r (global) onto the monitor it overlaps most, keeping its size: within the monitor's work area,
// its top-left kept inside when r is larger than the monitor. Unchanged when there is no monitor.
void clamp_rect_to_monitor(Rect* r);
