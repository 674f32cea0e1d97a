/*
 * Maps points, vectors, rectangles and lengths between window, picture and scroll space. The point
 * and rectangle mappings run through the pair of affine transforms kept in the canvas, which
 * rebuild_canvas_view derives from its centre, anchor, zoom and rotation. A change to any of those
 * four therefore reaches these mappings only after a rebuild, while the length conversions at the
 * end read the zoom directly. Rectangles travel as four mapped corners and come back as the box
 * around them, because a rotated view turns them into slanted quads.
 */
#include "DocumentWindows/view_transform.h"

#include "Effects/fixed_affine.h"
#include "FileFormats/quad_bounds.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

namespace {

constexpr Fixed kOne = 0x10000;

LongPoint as_long(FixedPoint p) {
    return LongPoint{p.h, p.v};
}
FixedPoint as_fixed(LongPoint p) {
    return FixedPoint{p.h, p.v};
}
FixedPoint fixed_of(Point p) {
    // The product always fits 32 bits: the lowest 16-bit value, -32768, gives exactly -2^31.
    return FixedPoint{int32_t{p.h} * 65536, int32_t{p.v} * 65536};
}

// The 16-bit form of a 16.16 coordinate: (r + 15) >> 16, formed in 64 bits so that values near the limit
// do not wrap.
int16_t to_short(int32_t r) {
    // This rounds down, except that a value at most 15 units short of a whole pixel counts as that
    // pixel: 0x18000 (1.5) gives 1, 0x1FFF1 gives 2.
    return static_cast<int16_t>((static_cast<int64_t>(r) + 15) >> 16);
}

FixedPoint map_with(const FixedAffine& t, FixedPoint p) {
    LongPoint q = as_long(p);
    fixed_affine_map_point(&t, &q);
    return as_fixed(q);
}

Rect whole_picture(const canvas* c) {
    return Rect{0, 0, c->height, c->width};
}

void quad_of(const FixedAffine& t, const Rect& r, FixedPoint quad[4]) {
    // Point holds v before h, so each pair reads row, column.
    const Point corners[4] = {{r.top, r.left}, {r.top, r.right}, {r.bottom, r.left}, {r.bottom, r.right}};
    for (int i = 0; i < 4; ++i)
        quad[i] = map_with(t, fixed_of(corners[i]));
}

} // namespace

void build_view_transform(view_transform* view, FixedPoint centre, FixedPoint anchor, Fixed zoom,
                          const int32_t rotation[4]) {
    const int32_t m0 = rotation[0], m1 = rotation[1], m2 = rotation[2], m3 = rotation[3];
    // The inverse of a rotation is its transpose, so the two middle terms trade places between the
    // calls, as do centre and anchor, and the zoom divides instead of multiplying. At a quarter
    // turn and zoom 2 the middle terms are -0x20000 and 0x20000 here, 0x8000 and -0x8000 in the
    // inverse. The zoom must not be 0.
    fixed_affine_set(&view->picture_to_window, fixed_mul(m0, zoom), fixed_mul(m2, zoom), fixed_mul(m1, zoom),
                     fixed_mul(m3, zoom), anchor.h, anchor.v, centre.h, centre.v);
    fixed_affine_set(&view->window_to_picture, fixed_div(m0, zoom), fixed_div(m1, zoom), fixed_div(m2, zoom),
                     fixed_div(m3, zoom), centre.h, centre.v, anchor.h, anchor.v);
}

void rebuild_canvas_view(canvas* c) {
    build_view_transform(&c->view, FixedPoint{c->view_centre[0], c->view_centre[1]},
                         FixedPoint{c->view_anchor[0], c->view_anchor[1]}, c->zoom, c->view_rotation);
}

FixedPoint map_window_to_picture(const canvas* c, Point window) {
    return map_with(c->view.window_to_picture, fixed_of(window));
}

// Because to_short rounds down, at zoom 4 without rotation the four window pixels across one
// picture pixel all give that pixel.
Point map_window_to_picture_short(const canvas* c, Point window) {
    const FixedPoint p = map_window_to_picture(c, window);
    return Point{to_short(p.v), to_short(p.h)};
}

FixedPoint map_window_to_picture_fixed(const canvas* c, FixedPoint window) {
    return map_with(c->view.window_to_picture, window);
}

// For distances, not positions: only the matrix counts, so centre and anchor have no effect on the
// result.
FixedPoint map_window_vector_to_picture(const canvas* c, FixedPoint vector) {
    LongPoint v = as_long(vector);
    fixed_affine_map_vector(&c->view.window_to_picture, &v);
    return as_fixed(v);
}

// Under rotation the box is larger than the area itself: at zoom 1 and 45 degrees a 10 x 10 square
// needs about 14 x 14. Mapping a rectangle there and back can therefore enlarge it.
Rect map_window_rect_to_picture(const view_transform& view, const Rect& window) {
    FixedPoint quad[4];
    quad_of(view.window_to_picture, window, quad);
    Rect out;
    fixed_quad_bounds(quad, &out);
    return out;
}

Rect map_window_rect_to_picture(const canvas* c, const Rect& window) {
    return map_window_rect_to_picture(c->view, window);
}

Point map_picture_to_window(const canvas* c, FixedPoint picture) {
    const FixedPoint w = map_with(c->view.picture_to_window, picture);
    return Point{to_short(w.v), to_short(w.h)};
}

Point map_picture_to_window_short(const canvas* c, Point picture) {
    return map_picture_to_window(c, fixed_of(picture));
}

FixedPoint map_picture_to_window_fixed(const canvas* c, FixedPoint picture) {
    return map_with(c->view.picture_to_window, picture);
}

FixedPoint map_picture_point_to_window_fixed(const canvas* c, Point picture) {
    return map_with(c->view.picture_to_window, fixed_of(picture));
}

DoublePoint map_picture_to_window_double(const canvas* c, FixedPoint picture) {
    const FixedAffine& t = c->view.picture_to_window;
    // The difference of two 32-bit coordinates may need 33 bits, hence the 64-bit subtraction.
    const double dx = static_cast<double>(int64_t{picture.h} - t.ox);
    const double dy = static_cast<double>(int64_t{picture.v} - t.oy);
    // Matrix term and offset are both 16.16, so their product is divided by 65536 once to return
    // to 16.16 units; the fraction below one unit is kept.
    return DoublePoint{t.tx + (t.a * dx + t.c * dy) / 65536.0, t.ty + (t.b * dx + t.d * dy) / 65536.0};
}

Rect map_picture_rect_to_window(const view_transform& view, const Rect& picture) {
    FixedPoint quad[4];
    quad_of(view.picture_to_window, picture, quad);
    Rect out;
    fixed_quad_bounds(quad, &out);
    return out;
}

Rect map_picture_rect_to_window(const canvas* c, const Rect& picture) {
    return map_picture_rect_to_window(c->view, picture);
}

void map_picture_rect_to_window_quad(const canvas* c, const Rect& picture, FixedPoint quad[4]) {
    quad_of(c->view.picture_to_window, picture, quad);
}

Rect picture_rect_to_window_rect(const canvas* c, const Rect* picture) {
    const Rect source = picture ? *picture : whole_picture(c);
    FixedPoint quad[4];
    map_picture_rect_to_window_quad(c, source, quad);
    Rect out;
    fixed_quad_bounds(quad, &out);
    rect_intersect(out, c->content_rect, &out);
    return out;
}

LongPoint picture_to_scroll_point(const canvas* c, FixedPoint picture) {
    // 24.8 units keep the product of a zoomed, rotated offset within range for the largest pictures.
    LongPoint d{(picture.h >> 8) - ((c->width / 2) << 8), (picture.v >> 8) - ((c->height / 2) << 8)};
    // The offset is taken from the picture's middle and turned and scaled as a vector, so
    // scrolling the view does not change the result. Column 600 of a picture 1000 wide at zoom 2
    // is 100 from the middle, becomes 200, and with half of a view_width of 2000 added gives 1200.
    fixed_affine_map_vector(&c->view.picture_to_window, &d);
    // 128 is half a pixel in 24.8, so this rounds to the nearest pixel, unlike to_short.
    const int64_t h = (int64_t{d.h} + (int64_t{c->view_width / 2} << 8) + 128) >> 8;
    const int64_t v = (int64_t{d.v} + (int64_t{c->view_height / 2} << 8) + 128) >> 8;
    return LongPoint{static_cast<int32_t>(h), static_cast<int32_t>(v)};
}

LongRect picture_rect_to_scroll_rect(const canvas* c, const Rect* picture) {
    const Rect r = picture ? *picture : whole_picture(c);
    const Point corners[4] = {{r.top, r.left}, {r.top, r.right}, {r.bottom, r.left}, {r.bottom, r.right}};
    LongRect out{};
    for (int i = 0; i < 4; ++i) {
        const LongPoint s = picture_to_scroll_point(c, fixed_of(corners[i]));
        if (i == 0) {
            // The first corner starts the box; growing it from the zeroed rectangle would always
            // include the origin.
            out = LongRect{s.h, s.v, s.h, s.v};
            continue;
        }
        long_rect_add_point(&s, &out);
    }
    return out;
}

// Both lengths are replaced in place and the rotation is ignored: 10 pixels (0xA0000) at zoom 2
// become 5 (0x50000).
void window_lengths_to_picture(const canvas* c, Fixed* first, Fixed* second) {
    *first = fixed_div(*first, c->zoom);
    *second = fixed_div(*second, c->zoom);
}

// Whole pixels, rounded to nearest: 3 at zoom 1.5 gives 5, and 1 at zoom 1/4 gives 0, so a short
// length can vanish.
void picture_lengths_to_window(const canvas* c, int16_t* first, int16_t* second) {
    *first = static_cast<int16_t>((int64_t{*first} * c->zoom + 0x8000) >> 16);
    *second = static_cast<int16_t>((int64_t{*second} * c->zoom + 0x8000) >> 16);
}

Fixed get_inverse_zoom(const canvas* c) {
    return fixed_div(kOne, c->zoom);
}

// The result is never below 1: zoom 1/4 gives 4, zoom 4 gives 1.
Fixed get_zoom_out_factor(const canvas* c) {
    return c->zoom < kOne ? fixed_div(kOne, c->zoom) : kOne;
}
