#include "Effects/tile_polygon_geometry.h"

#include "Effects/mosaic_tile_store.h"
#include "Platform/DAR32_14/dar_math.h"

void compute_tile_polygon_bounds(tile_polygon* polygon) {
    long_rect_set_empty_bounds(&polygon->bounds);
    const LongPoint* p = tile_polygon_points(polygon);
    for (int i = 0; i < polygon->count; ++i)
        long_rect_add_point(&p[i], &polygon->bounds);
}

bool point_in_tile_polygon(LongPoint point, const tile_polygon* polygon) {
    const LongPoint* p = tile_polygon_points(polygon);
    bool inside = false;
    for (int i = 0; i < polygon->count; ++i) {
        const LongPoint a = p[i];
        const LongPoint b = p[i + 1];
        // An edge counts when it spans the point's row, its lower end included and its upper one not.
        if ((a.v > point.v) == (b.v > point.v)) continue;
        // Which side of the edge the point lies on, without dividing: the sign of the crossing's x minus
        // the point's x, times the edge's height. Products of 32-bit differences need more than 64 bits.
        const __int128 dy = static_cast<__int128>(b.v) - a.v;
        const __int128 side = (static_cast<__int128>(a.h) - point.h) * dy +
                              (static_cast<__int128>(point.v) - a.v) * (static_cast<__int128>(b.h) - a.h);
        if (dy > 0 ? side > 0 : side < 0) inside = !inside;
    }
    return inside;
}

void scale_tile_polygon(tile_polygon* polygon, Fixed sx, Fixed sy) {
    LongPoint* p = tile_polygon_points(polygon);
    for (int i = 0; i <= polygon->count; ++i) {
        p[i].h = fixed_mul(p[i].h, sx);
        p[i].v = fixed_mul(p[i].v, sy);
    }
    polygon->bounds.left = fixed_mul(polygon->bounds.left, sx);
    polygon->bounds.right = fixed_mul(polygon->bounds.right, sx);
    polygon->bounds.top = fixed_mul(polygon->bounds.top, sy);
    polygon->bounds.bottom = fixed_mul(polygon->bounds.bottom, sy);
}
