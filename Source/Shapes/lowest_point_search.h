#pragma once
// The state of the align-starts walk of the shape blend over one path: which of its points lies lowest
// (largest v), so that the path can be made to begin there. The walk's first point starts it; every
// further point is offered to lowest_point_search_next.
#include <cstddef>
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct lowest_point_search_state {
    const uint8_t* first_record; // the path's first control point record: segments are counted from it
    Fixed largest_v;             // 16.16
    int16_t segment;             // the index of the segment that holds the lowest point
    Fixed position;              // the point's curve position on that segment, 16.16
};
extern lowest_point_search_state lowest_point_search;

// A point of the walk: h, v (16.16) and its curve position on its segment (16.16).
struct path_walk_point {
    Fixed h, v, position;
};

// Takes the point when its v is strictly larger than the largest so far; its segment is the index of
// record counted in records of record_size bytes from the first record. Returns 0.
int32_t lowest_point_search_next(const path_walk_point* point, const void* record, size_t record_size);
