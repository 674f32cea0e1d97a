/*
 * Draws the part of the grid that falls in one window rectangle into a caller's pixel buffer. The
 * visible picture area is worked out first, then walk_grid_lines hands each segment to a callback,
 * which maps it to the window and rasters it. A grid_band on the stack carries the canvas, drawer
 * and window origin between them.
 */
#include "DocumentWindows/view_grid_drawing.h"

#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/view_transform.h"
#include "DrawKit/pixmap.h"
#include "PixelPasses/line_drawer.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

namespace {

struct grid_band {
    const canvas* c;
    line_drawer drawer;
    Rect window;
};

void draw_grid_segment(void* context, FixedPoint first, FixedPoint second) {
    auto* band = static_cast<grid_band*>(context);
    const FixedPoint a = map_picture_to_window_fixed(band->c, first);
    const FixedPoint b = map_picture_to_window_fixed(band->c, second);
    // Maps 16.16 window coordinates to buffer-relative floats: h = 0x00648000 is 100.5, so with
    // window.left = 60 the x is 40.5.
    float_segment s{a.h / 65536.0f - band->window.left,
                    a.v / 65536.0f - band->window.top,
                    b.h / 65536.0f - band->window.left,
                    b.v / 65536.0f - band->window.top,
                    65536.0f,
                    g_grid.color};
    // A dot at a crossing becomes a one-pixel dash so that it has a length to draw.
    if (s.x0 == s.x1 && s.y0 == s.y1) s.x1 += 1.0f;
    raster_float_line(&band->drawer, &s);
}

} // namespace

void draw_grid_into_buffer(const canvas* c, uint32_t* buffer, const Rect& window) {
    const int32_t width = window.right - window.left, height = window.bottom - window.top;
    if (!c || !buffer || width <= 0 || height <= 0) return;
    CPixmap map;
    map.DescribePixels(buffer, width, height, 32);
    LongRect clip{0, 0, width, height};
    grid_band band{c, {}, window};
    float_buffer_init(&band.drawer);
    band.drawer.clip = &clip;
    band.drawer.target = &map;
    // Segments are walked in picture coordinates, so the window is mapped back and cut to the
    // canvas; no grid is asked for beyond the picture's edges.
    const Rect area =
        rect_intersection_of_edges(map_window_rect_to_picture(c, window), Rect{0, 0, c->height, c->width});
    if (rect_is_empty(area)) return;
    walk_grid_lines(&band, area, draw_grid_segment);
}
