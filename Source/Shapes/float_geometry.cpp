/*
 * Does the arithmetic on points, rectangles and affine transforms in floats; the 16.16 variants
 * convert and go through the same float values. Points are changed in place and often returned by
 * reference so that calls chain. Bounds are gathered by starting from the inverted empty rectangle
 * and growing it, and the offset, inset and mapping routines leave an empty rectangle alone.
 * Points are column vectors, so in a product of two transforms the right-hand one acts first.
 */
#include "Shapes/float_geometry.h"

#include <algorithm>
#include <cmath>

#include "Base/fixed_affine_record.h"
#include "Base/long_rect.h"
#include "DrawKit/fixed_geometry.h"

namespace {

// A power of two, so the scaling itself is exact: 98304 becomes 1.5. Precision goes in the cast
// before it, since a float holds 24 significant bits: 16777217, just over 256.0, comes out as
// 256.0. The fixed-point wrappers below inherit this.
constexpr float kFixedUnit = 1.0f / 65536.0f;

float fixed_to_float(Fixed v) {
    return static_cast<float>(v) * kFixedUnit;
}

float_point to_float_point(FixedPoint p) {
    return {fixed_to_float(p.h), fixed_to_float(p.v)};
}

FixedPoint to_fixed_point(float_point p) {
    return float_to_fixed_point(p.x, p.y);
}

} // namespace

void set_float_affine(float_affine& m, float a, float b, float c, float d, float tx, float ty) {
    m = {a, b, c, d, tx, ty};
}

void set_float_affine_identity(float_affine& m) {
    m = identity_float_affine;
}

void get_float_affine(const float_affine& m, float* a, float* b, float* c, float* d, float* tx, float* ty) {
    *a = m.a;
    *b = m.b;
    *c = m.c;
    *d = m.d;
    *tx = m.tx;
    *ty = m.ty;
}

void float_affine_from_fixed(float_affine& m, const FixedAffine& f) {
    m.a = fixed_to_float(f.a);
    m.b = fixed_to_float(f.b);
    m.c = fixed_to_float(f.c);
    m.d = fixed_to_float(f.d);
    // The origin stays in raw 16.16 units here and is scaled once, after the sum. With a = 2, c =
    // 0, ox = 655360 (10.0) and f.tx worth 5, tx becomes 5 - 20 = -15.
    const float ox = static_cast<float>(f.ox), oy = static_cast<float>(f.oy);
    m.tx = fixed_to_float(f.tx) - (m.a * ox + m.c * oy) * kFixedUnit;
    m.ty = fixed_to_float(f.ty) - (m.b * ox + m.d * oy) * kFixedUnit;
}

void float_affine_to_fixed(const float_affine& m, int32_t out[6]) {
    const float values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (int i = 0; i < 6; ++i)
        out[i] = float_to_fixed(values[i]);
}

void translate_float_affine(float_affine& m, float_point v) {
    m.tx += v.x;
    m.ty += v.y;
}

void translate_float_affine_fixed(float_affine& m, FixedPoint v) {
    translate_float_affine(m, to_float_point(v));
}

float_point& apply_float_affine(const float_affine& m, float_point& p) {
    apply_float_affine_linear(m, p);
    p.x += m.tx;
    p.y += m.ty;
    return p;
}

float_point& apply_float_affine_linear(const float_affine& m, float_point& v) {
    // Both inputs are copied because v.x is overwritten before v.y is worked out from the old x.
    const float x = v.x, y = v.y;
    v.x = m.a * x + m.c * y;
    v.y = m.b * x + m.d * y;
    return v;
}

float_point& apply_float_affine_inverse_linear(const float_affine& m, float_point& v) {
    const float det = m.a * m.d - m.b * m.c;
    // Only a determinant of exactly zero takes the second branch; r = 0 then cancels every term
    // below instead of spreading infinities.
    const float r = det != 0.0f ? 1.0f / det : 0.0f;
    const float dx = v.x, dy = v.y;
    // The adjugate times r. With a = 2, d = 4 and b = c = 0, det is 8 and r is 0.125, so (6, 8)
    // becomes (6 x 0.5, 8 x 0.25) = (3, 2).
    v.x = dx * (m.d * r) + dy * (-m.c * r);
    v.y = dy * (m.a * r) + dx * (-m.b * r);
    return v;
}

float_point& apply_float_affine_inverse(const float_affine& m, float_point& p) {
    // Translation was added last on the way forward, so it has to come off before the linear part
    // is undone.
    p.x -= m.tx;
    p.y -= m.ty;
    return apply_float_affine_inverse_linear(m, p);
}

void apply_float_affine_fixed(const float_affine& m, FixedPoint& p) {
    float_point q = to_float_point(p);
    p = to_fixed_point(apply_float_affine(m, q));
}

void apply_float_affine_inverse_fixed(const float_affine& m, FixedPoint& p) {
    float_point q = to_float_point(p);
    p = to_fixed_point(apply_float_affine_inverse(m, q));
}

float float_affine_scale(const float_affine& m) {
    // The root of the area factor, hence a geometric mean when the axes differ: a = 2, d = 8 with
    // b = c = 0 gives sqrt(16) = 4.
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

namespace {

// Map must change the point it is given in place. The corners are copied out before r is reset,
// since r is both the source and the accumulator.
template <class Map> void bound_mapped_corners(float_rect& r, Map map) {
    if (float_rect_is_empty(r)) return;
    float_point corners[4];
    float_rect_corners(r, corners);
    r = empty_float_rect;
    for (float_point& p : corners) {
        map(p);
        union_float_rect(r, {p.x, p.y, p.x, p.y});
    }
}

} // namespace

// The sums of apply_float_affine and the bounds of union_float_rect written out: every character drawn
// bounds its outline this way more than once.
void transform_float_rect(const float_affine& m, float_rect& r) {
    if (r.x0 > r.x1 || r.y0 > r.y1) return;
    const float_point corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    float_rect out = empty_float_rect;
    // All four corners are needed because a rotation can make any of them an extreme. With a = 0,
    // b = 1, c = -1, d = 0, the rectangle (0, 0, 2, 1) becomes (-1, 0, 0, 2).
    for (const float_point& p : corners) {
        float x = m.a * p.x + m.c * p.y, y = m.b * p.x + m.d * p.y;
        x += m.tx;
        y += m.ty;
        out.x0 = std::min(out.x0, x);
        out.y0 = std::min(out.y0, y);
        out.x1 = std::max(out.x1, x);
        out.y1 = std::max(out.y1, y);
    }
    r = out;
}

void transform_float_rect_inverse(const float_affine& m, float_rect& r) {
    bound_mapped_corners(r, [&](float_point& p) { apply_float_affine_inverse(m, p); });
}

float_point& scale_float_affine_about(float_affine& m, float f, float_point& p) {
    m.a *= f;
    m.b *= f;
    m.c *= f;
    m.d *= f;
    // Equals f x tx + (1 - f) x p.x, which keeps whatever already mapped to p on p. With f = 2,
    // p.x = 10 and tx = 4, the result is 4 - 6 = -2, the same as 8 - 10.
    m.tx += (1.0f - f) * (p.x - m.tx);
    m.ty += (1.0f - f) * (p.y - m.ty);
    return p;
}

void scale_float_affine_about_fixed(float_affine& m, Fixed f, FixedPoint p) {
    float_point q = to_float_point(p);
    scale_float_affine_about(m, fixed_to_float(f), q);
}

void concat_float_affine(float_affine& m, const float_affine& o) {
    // The old m is needed until the last line, so it is copied. o must be a different object from
    // m, because its entries are read after m's are written. If m scales by 2 and o moves x by 3,
    // tx grows by 6.
    const float_affine t = m;
    m.a = t.a * o.a + t.c * o.b;
    m.b = t.b * o.a + t.d * o.b;
    m.c = t.a * o.c + t.c * o.d;
    m.d = t.b * o.c + t.d * o.d;
    m.tx = t.a * o.tx + t.c * o.ty + t.tx;
    m.ty = t.b * o.tx + t.d * o.ty + t.ty;
}

void init_transform_params(transform_params& p, uint8_t flip_h, uint8_t flip_v, double sx, double sy,
                           double skew, double scale, double angle, float_point translation) {
    p.flip_h = flip_h;
    p.flip_v = flip_v;
    p.sx = sx;
    p.sy = sy;
    p.skew = skew;
    p.scale = scale;
    p.angle = angle;
    p.origin_x = translation.x;
    p.origin_y = translation.y;
}

void params_to_matrix(const transform_params& p, float_affine& m) {
    // With unit scales and no skew, an angle of a quarter turn sends (1, 0) to (0, -1) and (0, 1)
    // to (1, 0), so positive angles turn x towards negative y.
    const double c = std::cos(p.angle), s = std::sin(p.angle);
    double a = p.sx * p.scale * c;
    double b = -p.sx * p.scale * s;
    // The second column is the axis (skew, 1) under the same rotation, then scaled. At angle 0
    // with skew 0.5 and unit scales it is (0.5, 1).
    double cc = p.sy * p.scale * (s + p.skew * c);
    double d = p.sy * p.scale * (c - p.skew * s);
    // A flip negates its column only and leaves the translation alone, so the image of the origin
    // does not move.
    if (p.flip_h) {
        a = -a;
        b = -b;
    }
    if (p.flip_v) {
        cc = -cc;
        d = -d;
    }
    m = {static_cast<float>(a), static_cast<float>(b),          static_cast<float>(cc),
         static_cast<float>(d), static_cast<float>(p.origin_x), static_cast<float>(p.origin_y)};
}

bool float_rect_is_empty(const float_rect& r) {
    return r.x0 > r.x1 || r.y0 > r.y1;
}

// Needs no test for empty, because the extremes of empty_float_rect give way to ordinary
// coordinates. Other inverted rectangles are not neutral: x from 5 to 3 joined to 6 to 8 gives 5
// to 8.
void union_float_rect(float_rect& r, const float_rect& other) {
    r.x0 = std::min(r.x0, other.x0);
    r.y0 = std::min(r.y0, other.y0);
    r.x1 = std::max(r.x1, other.x1);
    r.y1 = std::max(r.y1, other.y1);
}

void union_float_rect_fixed_point(float_rect& r, FixedPoint p) {
    const float_point q = to_float_point(p);
    union_float_rect(r, {q.x, q.y, q.x, q.y});
}

void intersect_float_rect(float_rect& r, const float_rect& other) {
    // Rectangles that do not meet come out inverted, which is what the empty test looks for: x
    // from 0 to 2 with 3 to 5 gives 3 to 2.
    r.x0 = std::max(r.x0, other.x0);
    r.y0 = std::max(r.y0, other.y0);
    r.x1 = std::min(r.x1, other.x1);
    r.y1 = std::min(r.y1, other.y1);
}

void offset_float_rect(float_rect& r, float_point v) {
    if (float_rect_is_empty(r)) return;
    r.x0 += v.x;
    r.x1 += v.x;
    r.y0 += v.y;
    r.y1 += v.y;
}

void inset_float_rect(float_rect& r, float dx, float dy) {
    // Without this test a negative inset could turn an empty rectangle into a real one: x from 3
    // to 2 with dx = -1 would become 2 to 3. The reverse is allowed, as insetting 0 to 4 by 3
    // gives 3 to 1, which is empty.
    if (float_rect_is_empty(r)) return;
    r.x0 += dx;
    r.y0 += dy;
    r.x1 -= dx;
    r.y1 -= dy;
}

void inset_float_rect_fixed(float_rect& r, Fixed dx, Fixed dy) {
    inset_float_rect(r, fixed_to_float(dx), fixed_to_float(dy));
}

float float_rect_width(const float_rect& r) {
    return float_rect_is_empty(r) ? 0.0f : r.x1 - r.x0;
}

float float_rect_height(const float_rect& r) {
    return float_rect_is_empty(r) ? 0.0f : r.y1 - r.y0;
}

void float_rect_to_long_rect(const float_rect& r, LongRect& out) {
    // Values beyond 32 bits (an empty rectangle's) are clamped before the cut to 16 bits.
    auto keep16 = [](float v) {
        // The upper limit is the largest float below 2^31; 2147483647 would round up to 2^31,
        // which does not fit the cast to int32_t. NaN is replaced first because std::clamp would
        // pass it through.
        const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, -2147483648.0f, 2147483520.0f);
        // The cut keeps the low 16 bits and does not saturate: 40000 becomes 40000 - 65536 =
        // -25536.
        return static_cast<int32_t>(static_cast<int16_t>(static_cast<int32_t>(clamped)));
    };
    out.left = keep16(std::floor(r.x0));
    out.top = keep16(std::floor(r.y0));
    out.right = keep16(std::ceil(r.x1));
    out.bottom = keep16(std::ceil(r.y1));
}

void float_rect_from_long_rect(float_rect& r, const LongRect& in) {
    // Equal edges pass, giving a rectangle of no width or height that still does not count as
    // empty.
    if (in.right < in.left || in.bottom < in.top) {
        r = empty_float_rect;
        return;
    }
    r = {static_cast<float>(in.left), static_cast<float>(in.top), static_cast<float>(in.right),
         static_cast<float>(in.bottom)};
}

float_point& float_rect_top_left(const float_rect& r, float_point& out) {
    return out = {r.x0, r.y0};
}

float_point& float_rect_top_right(const float_rect& r, float_point& out) {
    return out = {r.x1, r.y0};
}

float_point& float_rect_bottom_right(const float_rect& r, float_point& out) {
    return out = {r.x1, r.y1};
}

float_point& float_rect_bottom_left(const float_rect& r, float_point& out) {
    return out = {r.x0, r.y1};
}

// The corners run round the perimeter, so neighbouring entries share a side.
void float_rect_corners(const float_rect& r, float_point out[4]) {
    float_rect_top_left(r, out[0]);
    float_rect_top_right(r, out[1]);
    float_rect_bottom_right(r, out[2]);
    float_rect_bottom_left(r, out[3]);
}

void float_rect_top_left_fixed(const float_rect& r, FixedPoint& out) {
    out = float_to_fixed_point(r.x0, r.y0);
}

void float_rect_top_right_fixed(const float_rect& r, FixedPoint& out) {
    out = float_to_fixed_point(r.x1, r.y0);
}

void float_rect_bottom_right_fixed(const float_rect& r, FixedPoint& out) {
    out = float_to_fixed_point(r.x1, r.y1);
}

void float_rect_bottom_left_fixed(const float_rect& r, FixedPoint& out) {
    out = float_to_fixed_point(r.x0, r.y1);
}

void float_rect_corners_fixed(const float_rect& r, FixedPoint out[4]) {
    float_rect_top_left_fixed(r, out[0]);
    float_rect_top_right_fixed(r, out[1]);
    float_rect_bottom_right_fixed(r, out[2]);
    float_rect_bottom_left_fixed(r, out[3]);
}

// Like the other corner setters, moves only the two sides that meet there. Nothing reorders the
// sides, so a corner set past the opposite one leaves the rectangle empty.
void set_float_rect_top_right(float_rect& r, float_point p) {
    r.x1 = p.x;
    r.y0 = p.y;
}

void set_float_rect_bottom_right(float_rect& r, float_point p) {
    r.x1 = p.x;
    r.y1 = p.y;
}

void set_float_rect_bottom_left(float_rect& r, float_point p) {
    r.x0 = p.x;
    r.y1 = p.y;
}

void set_float_rect_top_right_fixed(float_rect& r, FixedPoint p) {
    set_float_rect_top_right(r, to_float_point(p));
}

void set_float_rect_bottom_right_fixed(float_rect& r, FixedPoint p) {
    set_float_rect_bottom_right(r, to_float_point(p));
}

void set_float_rect_bottom_left_fixed(float_rect& r, FixedPoint p) {
    set_float_rect_bottom_left(r, to_float_point(p));
}

void copy_float_point(float_point& p, const float_point& from) {
    p = from;
}


void float_point_from_fixed(float_point& p, FixedPoint from) {
    p = to_float_point(from);
}
