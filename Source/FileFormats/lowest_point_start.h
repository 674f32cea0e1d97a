#pragma once
// The first step of the shape blend's align-starts walk over a path.
#include <cstdint>

struct path_walk_point;

// Starts the search for the path's lowest point at its first point: the first record is the base the
// segments are counted from, the largest v that of the point, segment and curve position 0. Returns 0;
// the path visitor calls it with the path's first point.
int32_t start_lowest_point_search(const path_walk_point* point, const void* first_record);
