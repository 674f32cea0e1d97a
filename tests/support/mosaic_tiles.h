#pragma once
// Tiles for mosaic tests: outlines given in whole pixels, laid at the end of a canvas's tile list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Base/ring_list.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_polygon_geometry.h"
#include "Effects/vlr_allocator.h"

namespace mosaictest {

// One in 16.16.
inline constexpr Fixed kOne = 65536;

inline void ensure_store() {
    if (mosaic_records == nullptr) init_mosaic_store();
    ASSERT_NE(mosaic_records, nullptr);
}

// A polygon through corners given in 16.16, closed and with its bounds computed.
inline tile_polygon* fixed_polygon(const std::vector<LongPoint>& corners) {
    tile_polygon* p = new_tile_polygon(static_cast<int16_t>(corners.size()));
    if (p == nullptr) return nullptr;
    LongPoint* pts = tile_polygon_points(p);
    std::copy(corners.begin(), corners.end(), pts);
    pts[corners.size()] = corners.empty() ? LongPoint{0, 0} : corners[0];
    update_polygon_bounds(p);
    return p;
}
inline tile_polygon* fixed_polygon(std::initializer_list<LongPoint> corners) {
    return fixed_polygon(std::vector<LongPoint>(corners));
}

// A polygon through the corners (x, y in whole pixels).
inline tile_polygon* polygon(std::initializer_list<LongPoint> corners) {
    std::vector<LongPoint> v;
    for (LongPoint c : corners)
        v.push_back(LongPoint{c.h * 65536, c.v * 65536});
    return fixed_polygon(v);
}

// A polygon through corners in pixels with fractions, each rounded to the nearest 16.16 value.
struct pixel_point {
    double x, y;
};
inline tile_polygon* pixel_polygon(const std::vector<pixel_point>& corners) {
    std::vector<LongPoint> v;
    for (pixel_point c : corners)
        v.push_back(LongPoint{static_cast<int32_t>(std::lround(c.x * 65536)),
                              static_cast<int32_t>(std::lround(c.y * 65536))});
    return fixed_polygon(v);
}

// The corners of a polygon (without the closing point).
inline std::vector<LongPoint> corners_of(const tile_polygon* p) {
    const LongPoint* pts = tile_polygon_points(p);
    return std::vector<LongPoint>(pts, pts + std::max<int>(p->count, 0));
}

// An axis-aligned square tile from (left, top) with the given side, reserved outline one pixel wider.
inline mosaic_tile* square_tile(int left, int top, int side, uint32_t colour) {
    mosaic_tile* t = new_mosaic_tile();
    if (t == nullptr) return nullptr;
    t->visible = polygon({{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}});
    t->reserved = polygon({{left - 1, top - 1},
                           {left + side + 1, top - 1},
                           {left + side + 1, top + side + 1},
                           {left - 1, top + side + 1}});
    t->colour = colour;
    return t;
}

inline void append(list_node* list, mosaic_tile* t) {
    list_insert_after(list->prev, as_node(t));
}

inline std::vector<mosaic_tile*> tiles_of(list_node* list) {
    std::vector<mosaic_tile*> out;
    for (list_node* n = list->next; n != list; n = n->next)
        out.push_back(reinterpret_cast<mosaic_tile*>(n));
    return out;
}

// Free bytes of every hole of every block of a table: records given back show here again.
inline int64_t free_bytes(const vlr_table* table) {
    int64_t sum = 0;
    const vlr_block* b = table->first_block;
    do {
        const vlr_hole* h = b->first_hole;
        do {
            sum += h->size;
            h = h->next;
        } while (h != b->first_hole);
        b = b->next;
    } while (b != table->first_block);
    return sum;
}

} // namespace mosaictest
