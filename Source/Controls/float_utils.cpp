/*
 * Converts points, rectangles and colours between their float and integer forms and answers small
 * geometric questions about them. Conversions to integers go through two helpers that limit the
 * value before the cast, so out-of-range input ends at the nearest limit and NaN becomes 0. The
 * functions keep no state of their own, but the two port functions depend on the window layer's
 * ports.
 */
#include "Controls/float_utils.h"

#include <cmath>

#include "Platform/DAR32_14/dar_rect_ops.h"

namespace {

constexpr float kPointTolerance = 0.00001f;

int16_t truncated16(float v) {
    // Values past the 16-bit range would make the conversion undefined.
    if (std::isnan(v)) return 0;
    if (v <= -32768.0f) return -32768;
    if (v >= 32767.0f) return 32767;
    return int16_t(v);
}

uint32_t component(float v) {
    const float scaled = v * 255.0f;
    // The negated test also catches NaN, which fails every ordered comparison. Limiting to 0..255
    // keeps a component out of its neighbour's byte; 0.5 gives 127.5 and so 127.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return uint32_t(scaled);
}

} // namespace

bool points_equal(const float_point& a, const float_point& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx >= -kPointTolerance && dx <= kPointTolerance && dy >= -kPointTolerance && dy <= kPointTolerance;
}

float_point normalize_vector(const float_point& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Returning early avoids a division by zero, so callers can get back a vector whose length is
    // not 1.
    if (length == 0.0f) return v;
    return float_point{v.x / length, v.y / length};
}

void color_to_floats(uint32_t colour, float* red, float* green, float* blue) {
    *red = float((colour >> 16) & 0xFF) / 255.0f;
    *green = float((colour >> 8) & 0xFF) / 255.0f;
    *blue = float(colour & 0xFF) / 255.0f;
}

uint32_t floats_to_color(float red, float green, float blue) {
    return component(red) << 16 | component(green) << 8 | component(blue);
}

void float_rect_include(float_rect& rect, const float_point& point) {
    // The tests are independent, not else branches: a rectangle begun inside out (x0 very large,
    // x1 very small) takes its first point as both edges.
    if (point.x < rect.x0) rect.x0 = point.x;
    if (point.x > rect.x1) rect.x1 = point.x;
    if (point.y < rect.y0) rect.y0 = point.y;
    if (point.y > rect.y1) rect.y1 = point.y;
}

float_rect float_rect_from_rect(const Rect& rect) {
    return float_rect{float(rect.left), float(rect.top), float(rect.right), float(rect.bottom)};
}

Rect rect_from_float_rect(const float_rect& rect) {
    // Rect lists top, left, bottom, right, so the y values come first; an edge of -3.7 becomes -3.
    return Rect{truncated16(rect.y0), truncated16(rect.x0), truncated16(rect.y1), truncated16(rect.x1)};
}

float_point float_rect_center(const float_rect& rect) {
    return float_point{(rect.x0 + rect.x1) / 2.0f, (rect.y0 + rect.y1) / 2.0f};
}

bool float_rects_overlap(const float_rect& a, const float_rect& b) {
    return !(a.x1 < b.x0 || a.x0 > b.x1 || a.y1 < b.y0 || a.y0 > b.y1);
}

bool float_rect_inverted(const float_rect& rect) {
    return rect.x0 > rect.x1;
}

Rect offset_rect_by_point(const Rect& rect, Point by) {
    return rect_offset(rect, by.h, by.v);
}

void port_to_screen_point(int16_t v, int16_t h, int16_t* out_v, int16_t* out_h, bool keep) {
    Point p{v, h};
    if (!keep) local_to_global(&p);
    *out_v = p.v;
    *out_h = p.h;
}

void port_origin_on_screen(GrafPtr port, int16_t* h, int16_t* v) {
    const Point origin = port_global_origin(port);
    *h = origin.h;
    *v = origin.v;
}
