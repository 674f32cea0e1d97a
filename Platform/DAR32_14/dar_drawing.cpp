/*
 * Draws shapes, lines and pixel blocks into the window surface behind the current port, using one
 * pen and one back colour that all ports share. Each drawing routine first asks dar_current_target
 * for the surface, the local-to-surface offset and the clip, and draws nothing when that fails. It
 * then walks pixels in local coordinates and hands them to dar_plot or dar_pixel_address, which
 * translate and clip them one by one. Pen shapes go through plot, which adds the grey pattern and
 * the inverting mode; erasing, inverting and pixel copies bypass it. The exception is frame_rect
 * on the screen port, which inverts screen rectangles through the Win32 layer instead.
 */
#include "Platform/DAR32_14/dar_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Platform/DAR32_14/dar_drawing_internal.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {

// The pen belongs to no port: switching ports keeps its size, colour, mode and even its position,
// which is then read in the new port's local coordinates.
struct pen_state {
    int16_t width = 1, height = 1;
    uint32_t color = 0x000000; // the fore colour; the pen draws in it
    int16_t h = 0, v = 0;      // pen position, local coordinates
    bool grey = false;         // the 8 by 8 grey pattern: every other pixel
    int16_t mode = pen_mode_copy;
};
pen_state g_pen;
uint32_t g_back_color = 0xFFFFFF;

void plot(const dar_target& t, int x, int y) {
    // The pattern is tied to local coordinates, not to the shape, so neighbouring grey shapes join
    // without a seam: (2, 4) is drawn and (2, 3) is skipped in whichever shape they fall.
    if (g_pen.grey && ((x + y) & 1)) return;
    if (g_pen.mode == pen_mode_xor) {
        // Only the 24 colour bits flip and the top byte is kept, so 0x00FF8000 becomes 0x00007FFF
        // and a second pass restores it. The pen colour plays no part.
        if (uint32_t* px = dar_pixel_address(t, x, y)) *px = (*px & 0xFF000000u) | (~*px & 0xFFFFFF);
        return;
    }
    dar_plot(t, x, y, g_pen.color);
}

// True when (x, y) (pixel centre) lies inside the rounded rectangle.
bool inside_round_rect(double x, double y, double left, double top, double right, double bottom, double rx,
                       double ry) {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    if (rx <= 0 || ry <= 0) return true;
    // The point is measured against the nearest corner centre. Between the corners the centre
    // takes the point's own coordinate, so that distance is zero: with left 0, right 10 and rx 3,
    // x = 1.5 is measured from 3 and gives -0.5, while x = 5 gives 0.
    double cx = x < left + rx ? left + rx : (x > right - rx ? right - rx : x);
    double cy = y < top + ry ? top + ry : (y > bottom - ry ? bottom - ry : y);
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// The outline is the shape minus the same shape inset by the pen.
void frame_shape(const Rect* r, double rx, double ry) {
    dar_target t;
    if (!r || !dar_current_target(&t)) return;
    double left = r->left, top = r->top, right = r->right, bottom = r->bottom;
    // The inner corners shrink with the pen so that the rim follows the curve; a pen thicker than
    // the radius leaves square inner corners.
    double inner_rx = std::max(0.0, rx - g_pen.width), inner_ry = std::max(0.0, ry - g_pen.height);
    for (int y = r->top; y < r->bottom; ++y) {
        for (int x = r->left; x < r->right; ++x) {
            double px = x + 0.5, py = y + 0.5;
            if (!inside_round_rect(px, py, left, top, right, bottom, rx, ry)) continue;
            // A pen of half the width or more leaves no inner shape, so the whole figure is
            // filled: a width of 10 with a pen of 5 puts both inner sides at 5. A 0 by 0 pen makes
            // inner and outer equal and draws nothing. Each pixel is visited once, which the
            // inverting mode relies on.
            if (inside_round_rect(px, py, left + g_pen.width, top + g_pen.height, right - g_pen.width,
                                  bottom - g_pen.height, inner_rx, inner_ry))
                continue;
            plot(t, x, y);
        }
    }
}

} // namespace

// Negative sizes become 0. A zero width or height stops line_to from drawing, but painted shapes
// ignore the pen size.
void pen_size(int16_t width, int16_t height) {
    g_pen.width = std::max<int16_t>(0, width);
    g_pen.height = std::max<int16_t>(0, height);
}

// The position survives the reset; the transfer mode goes back to copy, and the back colour is not
// touched.
void pen_normal() {
    const int16_t h = g_pen.h, v = g_pen.v;
    g_pen = pen_state{};
    g_pen.h = h;
    g_pen.v = v;
}

void pen_pattern_grey(bool grey) {
    g_pen.grey = grey;
}

void pen_mode(int16_t mode) {
    // Any value other than the inverting mode is stored as copy, so get_pen_mode answers only one
    // of these two.
    g_pen.mode = mode == pen_mode_xor ? pen_mode_xor : pen_mode_copy;
}

int16_t get_pen_mode() {
    return g_pen.mode;
}

void get_pen_size(int16_t* width, int16_t* height) {
    *width = g_pen.width;
    *height = g_pen.height;
}

void set_pen_color(uint32_t rgb) {
    g_pen.color = rgb & 0xFFFFFF;
}

void frame_rect(const Rect* r) {
    // The test for a null port comes first so that two null ports do not compare equal and pass
    // for the screen.
    if (r && get_port() && get_port() == get_screen_port()) {
        // On the screen only inverting feedback is drawn: the pen's four edges, shown at once.
        if (g_pen.mode != pen_mode_xor || r->right <= r->left || r->bottom <= r->top) return;
        const int w = g_pen.width, h = g_pen.height;
        if (w <= 0 || h <= 0) return;
        // The side strips start below the top edge and end above the bottom one, so each corner
        // pixel is inverted once; an overlap would turn it back.
        const RECT edges[4] = {{r->left, r->top, r->right, r->top + h},
                               {r->left, r->bottom - h, r->right, r->bottom},
                               {r->left, r->top + h, r->left + w, r->bottom - h},
                               {r->right - w, r->top + h, r->right, r->bottom - h}};
        // A frame as thick as the rectangle is the whole rectangle (overlapping edges would cancel out).
        const bool solid = r->right - r->left <= 2 * w || r->bottom - r->top <= 2 * h;
        const RECT whole{r->left, r->top, r->right, r->bottom};
        win32_xor_screen_rects(solid ? &whole : edges, solid ? 1 : 4);
        win32_present();
        return;
    }
    frame_shape(r, 0, 0);
}

void frame_round_rect(const Rect* r, int16_t oval_width, int16_t oval_height) {
    // The oval sizes are full diameters of the corner curve: an oval_width of 16 gives a radius of
    // 8.
    frame_shape(r, oval_width / 2.0, oval_height / 2.0);
}

void frame_oval(const Rect* r) {
    if (!r) return;
    // With radii of half the sides, the corner centres meet in the middle and the rounded
    // rectangle becomes an ellipse.
    frame_shape(r, (r->right - r->left) / 2.0, (r->bottom - r->top) / 2.0);
}

// Each side moves, so the width changes by twice dh; negative values enlarge. Nothing stops the
// sides from crossing: left 0 and right 4 with dh 3 give 3 and 1.
void inset_rect(Rect* r, int16_t dh, int16_t dv) {
    r->left = static_cast<int16_t>(r->left + dh);
    r->right = static_cast<int16_t>(r->right - dh);
    r->top = static_cast<int16_t>(r->top + dv);
    r->bottom = static_cast<int16_t>(r->bottom - dv);
}

// Callers use t only after a true answer, since a failure can leave it partly filled. It is taken
// afresh for every drawing call, so a changed port, clip or surface is picked up.
bool dar_current_target(dar_target* t) {
    GrafPtr port = get_port();
    if (!port || !port->window || !port->window->native) return false;
    if (!win32_get_surface(port->window->native, &t->surface) || !t->surface.pixels) return false;
    // Adding the origin to a local coordinate gives the surface coordinate: with client_x 8 and
    // port_rect.left 20 the origin is -12, and local 20 lands on 8.
    t->origin_x = t->surface.client_x - port->port_rect.left;
    t->origin_y = t->surface.client_y - port->port_rect.top;
    t->clip_left = t->surface.client_x;
    t->clip_top = t->surface.client_y;
    t->clip_right = t->surface.client_x + t->surface.client_width;
    t->clip_bottom = t->surface.client_y + t->surface.client_height;
    t->clip_shape = nullptr;
    if (RgnHandle clip = port->clip_region) {
        // A rectangular clip is wholly described by its bounds; only other shapes are asked per pixel.
        Rect b;
        get_region_bounds(clip, &b);
        if (is_empty_region(clip)) b = Rect{0, 0, 0, 0};
        t->clip_left = std::max(t->clip_left, b.left + t->origin_x);
        t->clip_top = std::max(t->clip_top, b.top + t->origin_y);
        t->clip_right = std::min(t->clip_right, b.right + t->origin_x);
        t->clip_bottom = std::min(t->clip_bottom, b.bottom + t->origin_y);
        // A clip lying wholly outside the content leaves right before left; it is collapsed to an
        // empty box so that later bounds are empty rather than inverted.
        if (t->clip_right < t->clip_left) t->clip_right = t->clip_left;
        if (t->clip_bottom < t->clip_top) t->clip_bottom = t->clip_top;
        if (!is_rectangular_region(clip)) t->clip_shape = clip;
    }
    return true;
}

namespace {

// The box is tested in surface coordinates and the clip shape in local ones, hence both pairs. The
// cheap box test goes first, and Point takes the vertical coordinate first.
bool lets_through(const dar_target& t, int x, int y, int sx, int sy) {
    if (sx < t.clip_left || sy < t.clip_top || sx >= t.clip_right || sy >= t.clip_bottom) return false;
    return !t.clip_shape || is_point_in_region(Point{int16_t(y), int16_t(x)}, t.clip_shape);
}

} // namespace

// Pixels are 32-bit: top byte, then red, green, blue; the layer writes the top byte 0.
void dar_plot(const dar_target& t, int x, int y, uint32_t rgb) {
    const int sx = x + t.origin_x, sy = y + t.origin_y;
    if (!lets_through(t, x, y, sx, sy)) return;
    // The stride counts pixels, not bytes, as it indexes 32-bit elements.
    t.surface.pixels[sy * t.surface.stride + sx] = rgb & 0xFFFFFF;
}

uint32_t* dar_pixel_address(const dar_target& t, int x, int y) {
    const int sx = x + t.origin_x, sy = y + t.origin_y;
    if (!lets_through(t, x, y, sx, sy)) return nullptr;
    return &t.surface.pixels[sy * t.surface.stride + sx];
}

// These bounds ignore the holes and notches of clip_shape, so loops cut to them still need the
// test per pixel.
Rect dar_target_local_bounds(const dar_target& t) {
    return Rect{int16_t(t.clip_top - t.origin_y), int16_t(t.clip_left - t.origin_x),
                int16_t(t.clip_bottom - t.origin_y), int16_t(t.clip_right - t.origin_x)};
}

void set_fore_color24(uint32_t rgb) {
    g_pen.color = rgb & 0xFFFFFF;
}

uint32_t get_fore_color24() {
    return g_pen.color;
}

void paint_rect(const Rect* r) {
    dar_target t;
    if (!r || !dar_current_target(&t)) return;
    // Cutting to the visible part first keeps a huge rectangle from costing a huge loop; an empty
    // or inverted result runs no iteration.
    const Rect in = rect_intersection_of_edges(*r, dar_target_local_bounds(t));
    for (int y = in.top; y < in.bottom; ++y)
        for (int x = in.left; x < in.right; ++x)
            plot(t, x, y);
}

void set_back_color24(uint32_t rgb) {
    g_back_color = rgb & 0xFFFFFF;
}

uint32_t get_back_color24() {
    return g_back_color;
}

// The back colour is written directly, so the pen's grey pattern and inverting mode do not affect
// erasing.
void erase_rect(const Rect* r) {
    dar_target t;
    if (!r || !dar_current_target(&t)) return;
    const Rect in = rect_intersection_of_edges(*r, dar_target_local_bounds(t));
    for (int y = in.top; y < in.bottom; ++y)
        for (int x = in.left; x < in.right; ++x)
            dar_plot(t, x, y, g_back_color);
}

void invert_rect(const Rect* r) {
    dar_target t;
    if (!r || !dar_current_target(&t)) return;
    const Rect in = rect_intersection_of_edges(*r, dar_target_local_bounds(t));
    for (int y = in.top; y < in.bottom; ++y)
        for (int x = in.left; x < in.right; ++x)
            if (uint32_t* px = dar_pixel_address(t, x, y)) *px = (*px & 0xFF000000u) | (~*px & 0xFFFFFF);
}

void paint_oval(const Rect* r) {
    dar_target t;
    if (!r || !dar_current_target(&t)) return;
    // The radii and the loops use the full rectangle, as cutting it first would change the curve;
    // clipping is left to plot.
    const double rx = (r->right - r->left) / 2.0, ry = (r->bottom - r->top) / 2.0;
    for (int y = r->top; y < r->bottom; ++y)
        for (int x = r->left; x < r->right; ++x)
            if (inside_round_rect(x + 0.5, y + 0.5, r->left, r->top, r->right, r->bottom, rx, ry))
                plot(t, x, y);
}

void move_to(int16_t h, int16_t v) {
    g_pen.h = h;
    g_pen.v = v;
}

void get_pen_position(Point* pt) {
    pt->h = g_pen.h;
    pt->v = g_pen.v;
}

// The pen's top-left corner follows the line from the pen position to (h, v); the pen then rests there.
void line_to(int16_t h, int16_t v) {
    dar_target t;
    const bool drawing = dar_current_target(&t);
    int x0 = g_pen.h, y0 = g_pen.v;
    const int x1 = h, y1 = v;
    // The position moves before the test below, so it advances even when there is no target or the
    // pen is empty.
    g_pen.h = h;
    g_pen.v = v;
    if (!drawing || g_pen.width <= 0 || g_pen.height <= 0) return;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Error-stepping line with dy held negative. From (0, 0) to (4, 2), err starts at 2 and the
    // points are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    int err = dx + dy;
    for (;;) {
        for (int py = 0; py < g_pen.height; ++py)
            for (int px = 0; px < g_pen.width; ++px)
                plot(t, x0 + px, y0 + py);
        // Tested after drawing, so both ends are included and a line of no length still leaves one
        // pen-sized mark.
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the error from before the step, so x and y can advance together for a
        // diagonal move.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void copy_pixels_to_port(const uint32_t* pixels, int16_t rows, int16_t columns, int16_t left, int16_t top) {
    dar_target t;
    if (!pixels || rows <= 0 || columns <= 0 || !dar_current_target(&t)) return;
    const Rect in = dar_target_local_bounds(t);
    // These are source rows and columns, limited to those that land in the visible bounds: 16 rows
    // at top -5 in bounds 0 to 10 give rows 5 up to, but not including, 15.
    const int y0 = std::max(0, in.top - top), y1 = std::min<int>(rows, in.bottom - top);
    const int x0 = std::max(0, in.left - left), x1 = std::min<int>(columns, in.right - left);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            dar_plot(t, left + x, top + y, pixels[y * columns + x]);
}

void xor_pixels_to_port(const uint32_t* pixels, int16_t rows, int16_t columns, int16_t left, int16_t top) {
    dar_target t;
    if (!pixels || rows <= 0 || columns <= 0 || !dar_current_target(&t)) return;
    const Rect in = dar_target_local_bounds(t);
    const int y0 = std::max(0, in.top - top), y1 = std::min<int>(rows, in.bottom - top);
    const int x0 = std::max(0, in.left - left), x1 = std::min<int>(columns, in.right - left);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (uint32_t* px = dar_pixel_address(t, left + x, top + y))
                *px = (*px & 0xFF000000u) | ((*px ^ ~pixels[y * columns + x]) & 0xFFFFFF);
}

void copy_masked_pixels_to_port(const uint32_t* pixels, const uint8_t* mask, int16_t rows, int16_t columns,
                                int16_t left, int16_t top) {
    dar_target t;
    if (!pixels || !mask || rows <= 0 || columns <= 0 || !dar_current_target(&t)) return;
    const Rect in = dar_target_local_bounds(t);
    const int y0 = std::max(0, in.top - top), y1 = std::min<int>(rows, in.bottom - top);
    const int x0 = std::max(0, in.left - left), x1 = std::min<int>(columns, in.right - left);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t m = mask[y * columns + x];
            // Fully masked pixels are skipped before the clip test, which can involve a region
            // lookup.
            if (m == 255) continue;
            uint32_t* px = dar_pixel_address(t, left + x, top + y);
            if (px == nullptr) continue;
            const uint32_t s = pixels[y * columns + x];
            if (m == 0) {
                *px = s & 0xFFFFFFu;
                continue;
            }
            // A mask of 127 gives the weight 16448, about half of 32768; going from 0 towards 200
            // then yields 100.
            const int32_t w = int32_t(((255 - m) * 257) >> 1);
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const int32_t d = int32_t((*px >> shift) & 0xFF), v = int32_t((s >> shift) & 0xFF);
                // The added 0x4000 rounds to nearest. As the weight stays below 32768, the result
                // lies between d and v, so no channel spills into its neighbour and the top byte
                // ends as 0.
                out |= uint32_t(d + (((v - d) * w + 0x4000) >> 15)) << shift;
            }
            *px = out;
        }
}
