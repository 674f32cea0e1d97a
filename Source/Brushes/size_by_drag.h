#pragma once
// Setting the brush size by dragging on the canvas: a circle follows the mouse around the press, and the
// release sets the radius to the distance in picture pixels.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The radius (pixels) a drag of the rounded distance in window pixels sets at the zoom (16.16): distance /
// zoom, kept to 1 to 750; 0 when the distance is not above 0 (nothing is set then).
double size_from_drag_distance(int32_t distance, int32_t zoom);
// Follows the mouse from the start point (the front window's local coordinates) until the button is
// released, then sets, records (long slot 105) and builds the size. False when nothing was set.
bool size_by_drag(Point start);
