/*
 * Seeds the shared search state from the first point, so that no result of an earlier path carries
 * over.
 */
#include "FileFormats/lowest_point_start.h"

#include "Shapes/lowest_point_search.h"

int32_t start_lowest_point_search(const path_walk_point* point, const void* first_record) {
    lowest_point_search.first_record = static_cast<const uint8_t*>(first_record);
    lowest_point_search.largest_v = point->v;
    lowest_point_search.segment = 0;
    lowest_point_search.position = 0;
    return 0;
}
