/*
 * Cuts the paths of two shape trees so that paired shapes end their segments at matching places.
 * equalise_arc_lengths pairs the trees child by child; for two shapes, one cursor on each path
 * tracks the fraction of the length reached. Where the fractions differ, the segment reaching
 * further is cut by split_shape_segment and the walk goes on with its second half. Lengths come
 * from flattening each segment. A point block holds one record past point_count, a copy of the
 * first, because the last segment reads its end there.
 */
#include "Shapes/shape_blend_paths.h"

#include <cmath>
#include <cstring>

#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Shapes/curve_flattening.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr Fixed kLengthTolerance = 0x1000; // 1/16 pixel
constexpr double kSameFraction = 0.01;
// The lowest parameter at which the equalisation cuts, 1/256 in 16.16, so that the first half
// never shrinks to nothing.
constexpr Fixed kSmallestCut = 256;

Fixed pin(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<Fixed>(v);
}
Fixed mul(int64_t a, Fixed b) {
    return fixed_mul(pin(a), b);
}

bool is_segment(const path_point& p) {
    return (p.flags & path_point_kind_mask) != 0;
}

// The children of a group or the compound sub-paths of a shape, in list order.
list_node* children_of(const layer_header* l) {
    if (l->kind == picture_kind_shape) return &const_cast<shape_layer*>(as_shape(l))->children;
    return layer_children(const_cast<layer_header*>(l));
}

// Lists are circular through their header. Two empty lists pair up; an empty one against a filled
// one does not. With unequal lengths fn has already run on the leading pairs when the answer comes
// out false.
template <typename Fn> bool pair_children(const layer_header* x, const layer_header* y, Fn fn) {
    list_node* hx = children_of(x);
    list_node* hy = children_of(y);
    const bool ex = hx == nullptr || hx->next == nullptr || hx->next == hx;
    const bool ey = hy == nullptr || hy->next == nullptr || hy->next == hy;
    if (ex || ey) return ex == ey;
    list_node* a = hx->next;
    list_node* b = hy->next;
    for (; a != hx && b != hy; a = a->next, b = b->next)
        if (!fn(as_layer(a), as_layer(b))) return false;
    return a == hx && b == hy;
}

// One coordinate of the halves of a cubic cut at t, each 16.16.
struct cut_coordinate {
    Fixed c1, c2, n, d1, d2;
};
// Works from the power form p0 + e1 t + e2 t² + e3 t³, taking the second half's controls from its
// derivatives at the cut. Coordinates 0, 0, 3, 3 cut at 0.5 give e1 = 0, e2 = 9, e3 = -6, so c1 =
// 0, c2 = 0.75, n = 1.5, d1 = 2.25 and d2 = 3.
cut_coordinate cut_cubic(int64_t p0, int64_t p1, int64_t p2, int64_t p3, Fixed t) {
    const int64_t e1 = 3 * (p1 - p0), e2 = 3 * (p2 + p0 - 2 * p1), e3 = p3 + 3 * p1 - 3 * p2 - p0;
    const Fixed u = 0x10000 - t;
    const Fixed t2 = fixed_mul(t, t), t3 = fixed_mul(t2, t), u2 = fixed_mul(u, u);
    const int64_t e1t = mul(e1, t), e2t2 = mul(e2, t2);
    cut_coordinate c{};
    c.c1 = pin(p0 + e1t / 3);
    c.c2 = pin(p0 + (e2t2 + 2 * e1t) / 3);
    const int64_t n = p0 + e1t + e2t2 + mul(e3, t3);
    const int64_t s = mul(e1 + 2 * int64_t(mul(e2, t)) + 3 * int64_t(mul(e3, t2)), u);
    const int64_t r = mul(e2 + 3 * int64_t(mul(e3, t)), u2);
    c.n = pin(n);
    c.d1 = pin(n + s / 3);
    c.d2 = pin(n + (r + 2 * s) / 3);
    return c;
}

// The walk of one shape's segments for the equalisation: the segment, the fractions of the length at its
// start and end, and whether it is the last.
struct segment_cursor {
    shape_layer* shape;
    double length;
    int16_t segments; // a path without length: each of its first segments an equal step
    int16_t index;
    double prev, cur;
    bool last;
};

int16_t segment_count(const shape_layer* s) {
    const path_point* p = shape_points(s);
    int16_t n = 0;
    for (int16_t i = 0; i < s->point_count; ++i)
        if (is_segment(p[i])) ++n;
    return n;
}

// Needs prev and index already set. The points are fetched anew on each call, since a cut resizes
// their block.
void measure(segment_cursor* c) {
    const path_point* p = shape_points(c->shape);
    const int16_t i = c->index;
    c->last = i + 1 >= c->shape->point_count || !is_segment(p[i + 1]);
    if (c->last) {
        // Set outright rather than summed, so rounding in the lengths cannot keep the final end
        // away from 1.
        c->cur = 1.0;
    } else if (c->length > 0.0) {
        c->cur = c->prev + segment_arc_length(&p[i]) / c->length;
    } else {
        c->cur = c->prev + 1.0 / (c->segments > 0 ? c->segments : 1);
    }
}

void advance(segment_cursor* c) {
    ++c->index;
    c->prev = c->cur;
    measure(c);
}

// Splits x's current segment where y's segment ends; both then start at that fraction, x on the second
// half, and y moves on.
bool split_at_other(segment_cursor* x, segment_cursor* y) {
    // If x spans 0 to 1 and y ends at 0.4, f is 0.4 and t is 26214. The cut leaves x spanning 0.4
    // to 1, and y moves to its next segment, which starts at 0.4.
    const double span = x->cur - x->prev;
    double f = span > 0.0 ? (y->cur - x->prev) / span : 0.5;
    // Written as a negated test so that a NaN also becomes 0 before the cast to an integer.
    if (!(f >= 0.0)) f = 0.0;
    if (f > 1.0) f = 1.0;
    Fixed t = static_cast<Fixed>(f * 65536.0 + 0.5);
    if (t < kSmallestCut) t = kSmallestCut;
    if (!split_shape_segment(x->shape, x->index, t)) return false;
    // x's cur and last stay as they are: the second half ends where the whole segment did.
    x->prev = y->cur;
    y->prev = y->cur;
    ++x->index;
    advance(y);
    y->prev = x->prev;
    return true;
}

void equalise_shapes(shape_layer* a, shape_layer* b) {
    if (shape_points(a) == nullptr || shape_points(b) == nullptr || a->point_count < 1 || b->point_count < 1)
        return;
    segment_cursor ca{a, shape_arc_length(a), segment_count(a), 0, 0.0, 0.0, false};
    segment_cursor cb{b, shape_arc_length(b), segment_count(b), 0, 0.0, 0.0, false};
    // Lengths that are not numbers cannot be compared: such paths are measured by their segment count.
    if (!std::isfinite(ca.length)) ca.length = 0.0;
    if (!std::isfinite(cb.length)) cb.length = 0.0;
    measure(&ca);
    measure(&cb);
    // Every pass cuts or advances at least one path; the point count bounds the cuts.
    while (!(ca.last && cb.last)) {
        bool ok = true;
        // A path on its last segment can only be cut, so it takes a cut at each end the other
        // still has. Otherwise the path whose segment reaches further is cut: ends at 0.3 and 0.5
        // cut the second path at 0.3.
        if (ca.last)
            ok = split_at_other(&ca, &cb);
        else if (cb.last)
            ok = split_at_other(&cb, &ca);
        else if (cb.cur - kSameFraction <= ca.cur && ca.cur <= cb.cur + kSameFraction) {
            // Ends within 0.01 count as the same, which avoids sliver segments: 0.300 and 0.305
            // advance together.
            advance(&ca);
            advance(&cb);
        } else if (ca.cur >= cb.cur)
            ok = split_at_other(&ca, &cb);
        else
            ok = split_at_other(&cb, &ca);
        // A failed cut ends the walk; the cuts already made stay in both shapes.
        if (!ok) return;
    }
}

} // namespace

bool split_shape_segment(shape_layer* shape, int16_t s, Fixed t) {
    if (shape == nullptr || shape_points(shape) == nullptr) return false;
    const int32_t n = shape->point_count;
    // The upper limit keeps the raised point count within 16 bits.
    if (s < 0 || s >= n || n >= INT16_MAX - 1 || shape_points_held(shape) < n + 1) return false;
    const uint32_t locked = shape->flags & shape_flag_points_in_use;
    // The in-use flag is off during the resize, and its earlier state comes back on success and
    // failure alike.
    shape->flags &= ~shape_flag_points_in_use;
    if (!set_handle_size(shape->points, static_cast<int32_t>((n + 2) * sizeof(path_point)))) {
        shape->flags |= locked;
        return false;
    }
    shape->flags |= shape_flag_points_in_use;
    path_point* p = shape_points(shape);
    // Moves segment s and all after it up one record, so a and b both start as copies of the old
    // segment. This overwrites the old closing record, which is written again at the end.
    std::memmove(&p[s + 1], &p[s], static_cast<size_t>(n - s) * sizeof(path_point));
    path_point& a = p[s];
    path_point& b = p[s + 1];
    const FixedPoint p0 = a.anchor, p1 = a.control1, p2 = a.control2;
    // After the move the old following point is at s + 2; the last segment ends at the first point
    // instead.
    const FixedPoint p3 = s + 1 == n ? p[0].anchor : p[s + 2].anchor;
    // With both controls on their anchors the segment is straight, and t is taken as a fraction of
    // the distance: 0.25 cuts a quarter of the way along, where the cubic formula would give about
    // 0.156.
    if (p1 == p0 && p2 == p3) {
        const FixedPoint m{pin(int64_t(p0.h) + fixed_mul(pin(int64_t(p3.h) - p0.h), t)),
                           pin(int64_t(p0.v) + fixed_mul(pin(int64_t(p3.v) - p0.v), t))};
        a.control2 = FixedPoint{pin((int64_t(p0.h) + m.h) / 2), pin((int64_t(p0.v) + m.v) / 2)};
        b.anchor = m;
        b.control1 = FixedPoint{pin((int64_t(m.h) + p3.h) / 2), pin((int64_t(m.v) + p3.v) / 2)};
        b.control2 = p3;
    } else {
        const cut_coordinate h = cut_cubic(p0.h, p1.h, p2.h, p3.h, t);
        const cut_coordinate v = cut_cubic(p0.v, p1.v, p2.v, p3.v, t);
        a.control1 = FixedPoint{h.c1, v.c1};
        a.control2 = FixedPoint{h.c2, v.c2};
        b.anchor = FixedPoint{h.n, v.n};
        b.control1 = FixedPoint{h.d1, v.d1};
        b.control2 = FixedPoint{h.d2, v.d2};
    }
    b.flags = path_point_cubic;
    shape->point_count = static_cast<int16_t>(n + 1);
    // Renews the closing copy last, so that it includes the new controls when segment 0 was the
    // one cut.
    p[n + 1] = p[0];
    shape->flags = (shape->flags & ~shape_flag_points_in_use) | locked;
    return true;
}

double segment_arc_length(const path_point* point) {
    const path_point& p = point[0];
    const int16_t n = flatten_cubic_with_params(p.anchor, p.control1, p.control2, point[1].anchor, kLengthTolerance);
    const flat_point_record* f = flattened_points_with_params();
    double length = 0.0;
    for (int16_t k = 1; k < n && f != nullptr; ++k) {
        // Converted to double before subtracting, because the difference of two far-apart 16.16
        // values can overflow 32 bits.
        const double dh = (double(f[k].h) - f[k - 1].h) / 65536.0, dv = (double(f[k].v) - f[k - 1].v) / 65536.0;
        length += std::sqrt(dh * dh + dv * dv);
    }
    return length;
}

double shape_arc_length(shape_layer* shape) {
    const path_point* p = shape_points(shape);
    // The last segment reads the record after the final point. Without it the length is 0, and the
    // equalisation falls back to equal steps.
    if (p == nullptr || shape_points_held(shape) < shape->point_count + 1) return 0.0;
    const bool locked = lock_shape_points(shape);
    double length = 0.0;
    for (int16_t i = 0; i < shape->point_count; ++i)
        if (is_segment(p[i])) length += segment_arc_length(&p[i]);
    unlock_shape_points(shape, locked);
    return length;
}

void equalise_arc_lengths(layer_header* a, layer_header* b) {
    if (a == nullptr || b == nullptr) return;
    if (a->kind == picture_kind_shape && b->kind == picture_kind_shape)
        equalise_shapes(as_shape(a), as_shape(b));
    else if (a->kind != b->kind)
        return;
    (void)pair_children(a, b, [](layer_header* x, layer_header* y) {
        equalise_arc_lengths(x, y);
        // Goes on to the next pair whatever happened in this one; children beyond the shorter list
        // are left uncut.
        return true;
    });
}

bool same_shape_structure(const layer_header* x, const layer_header* y) {
    if (x == nullptr || y == nullptr || x->kind != y->kind) return false;
    if (x->kind == picture_kind_shape) {
        if (shape_is_open(as_shape(x)) != shape_is_open(as_shape(y))) return false;
    } else if (x->kind != picture_kind_group) {
        // Only shapes and groups can match; two layers of any other kind do not, even when their
        // kinds agree.
        return false;
    }
    return pair_children(x, y, [](layer_header* a, layer_header* b) { return same_shape_structure(a, b); });
}

bool same_point_counts(const layer_header* x, const layer_header* y) {
    // Checked first, so that y is known to be a shape whenever x is.
    if (!same_shape_structure(x, y)) return false;
    if (x->kind == picture_kind_shape && as_shape(x)->point_count != as_shape(y)->point_count) return false;
    return pair_children(x, y, [](layer_header* a, layer_header* b) { return same_point_counts(a, b); });
}
