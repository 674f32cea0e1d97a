#pragma once
// Geometry of the mosaic's tile outlines, all in 16.16 canvas pixels.
#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"

struct tile_polygon;

// Sets the bounds from the count corners; a polygon without corners gets bounds that hold nothing.
void compute_tile_polygon_bounds(tile_polygon* polygon);
// True when the point is inside by the even-odd crossing rule over the count edges.
bool point_in_tile_polygon(LongPoint point, const tile_polygon* polygon);
// Multiplies every point's x by sx and y by sy (closing point and bounds included).
void scale_tile_polygon(tile_polygon* polygon, Fixed sx, Fixed sy);
