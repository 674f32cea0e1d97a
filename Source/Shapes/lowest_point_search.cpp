/*
 * Keeps the walk point with the largest v in one shared state, which must hold the path's first
 * point before others are offered.
 */
#include "Shapes/lowest_point_search.h"

lowest_point_search_state lowest_point_search{};

int32_t lowest_point_search_next(const path_walk_point* point, const void* record, size_t record_size) {
    if (point->v <= lowest_point_search.largest_v || record_size == 0) return 0;
    const auto at = static_cast<const uint8_t*>(record);
    lowest_point_search.largest_v = point->v;
    // With 40-byte records, one lying 80 bytes in is segment 2.
    lowest_point_search.segment = int16_t((at - lowest_point_search.first_record) / ptrdiff_t(record_size));
    lowest_point_search.position = point->position;
    return 0;
}
