/*
 * Finds the path segment under a point and reshapes it by a drag, live with the mouse or in one go
 * from a curve_move token. The search runs a path visitor over a list's shapes; its callbacks
 * share state through g_search, so a second search must not start inside a running one. drag_curve
 * turns the hit into a curve_drag holding the geometry at the press, and apply works from that
 * geometry with the whole offset. The undo save precedes the point changes; bounds, renditions and
 * the recorded token follow them.
 */
#include "DocumentWindows/curve_drag.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/shape_edit_overlay.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/shape_selection_model.h"
#include "Shapes/curve_math.h"
#include "Shapes/path_visitor.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"

namespace {

constexpr int16_t kCurveMoveCommand = 193;
// The length counts the token header too; the command table subtracts it, and what is left has to
// match the four 32-bit values put_curve_move writes.
constexpr int32_t kCurveMoveLength = 24;
constexpr int32_t kCurveDragCursor = 143;
constexpr Fixed kCurveOne = 0x10000;
// Just under 2.0 in 16.16: a piece spanning 2.0 units or more in h or v is tested as a line, a
// shorter one is left to the point test.
constexpr Fixed kCurvePieceGap = 0x1ffff;
constexpr int32_t kCurvePathPixels = 2;

// The walk of one segment search: the probe, the previous flat point and the segment it belongs to.
struct segment_search {
    FixedPoint probe;
    flat_point_record previous;
    // Compared with the current anchor to tell whether two successive flat points belong to the
    // same segment.
    const path_point* previous_at;
    bool have_previous;
    const canvas* view;
} g_search{};

Fixed dot(FixedPoint u, Fixed dh, Fixed dv) {
    return fixed_mul(u.h, dh) + fixed_mul(u.v, dv);
}

// Tests the line from the previous flat point to this one, then the point itself. On a line hit
// q->t is overwritten with the parameter beside the probe, so the caller of the step sees the
// interpolated value and not that of the flat point.
int16_t segment_hit_step(flat_point_record* q, path_point* at) {
    const flat_point_record r = g_search.previous;
    const FixedPoint probe = g_search.probe;
    const bool had = g_search.have_previous;
    const bool same_segment = g_search.previous_at == at;
    // The chain advances before the tests, so the early returns below still leave this point as
    // the start of the next piece.
    g_search.previous = *q;
    g_search.previous_at = at;
    g_search.have_previous = true;
    if (had && (std::abs(int64_t{q->h} - r.h) > kCurvePieceGap || std::abs(int64_t{q->v} - r.v) > kCurvePieceGap)) {
        // The box is widened by one unit and computed in 64 bits, since adding to a coordinate
        // near the end of the 16.16 range would overflow.
        const int64_t left = std::min(q->h, r.h) - int64_t{kCurveOne}, right = std::max(q->h, r.h) + int64_t{kCurveOne};
        const int64_t top = std::min(q->v, r.v) - int64_t{kCurveOne}, bottom = std::max(q->v, r.v) + int64_t{kCurveOne};
        if (probe.h < left || probe.h > right || probe.v < top || probe.v > bottom) return 0;
        const Fixed length = fast_distance(r.h - q->h, r.v - q->v);
        if (length > 0) {
            // u points from q back to r, so a probe between the two ends projects to zero or more
            // from q and to zero or less from r.
            const FixedPoint u{fixed_div(r.h - q->h, length), fixed_div(r.v - q->v, length)};
            const Fixed from_q = dot(u, probe.h - q->h, probe.v - q->v);
            const Fixed from_r = dot(u, probe.h - r.h, probe.v - r.v);
            // The cross product with the unit vector gives the distance from the line, which may
            // be at most one unit.
            const Fixed across = std::abs(fixed_mul(u.h, probe.v - q->v) - fixed_mul(u.v, probe.h - q->h));
            if (from_q >= 0 && from_r <= 0 && across <= kCurveOne) {
                // f is 0 at r and 1 at q. With r.t 0.25, q->t 0.5 and the probe halfway, f is 0.5
                // and the result is 0.25 + 0.25 * 0.5 = 0.375.
                const Fixed f = fixed_div(-from_r, length);
                // The piece's first point belongs to the segment before when it is the anchor.
                const Fixed rt = same_segment ? r.t : 0;
                q->t = rt + fixed_mul(q->t - rt, f);
                return 1;
            }
        }
    }
    return near_point(g_search.view, probe, FixedPoint{q->h, q->v}) ? 1 : 0;
}

// A path's first anchor starts a new chain of flat points.
int16_t first_point_step(flat_point_record* q, path_point* at) {
    // Without this the line test would join the last point of one path to the first point of the
    // next.
    g_search.have_previous = false;
    return segment_hit_step(q, at);
}

// The nested walk visits the child paths after a hit on their shape, each visit starting with path_hit
// cleared: the last hit is kept before each path is visited, and after the walk.
path_hit_record g_nested_hit{nullptr, -1, 0};
void keep_nested_hit(shape_layer*) {
    // A cleared path_hit leaves the earlier record alone, so what remains after the walk is the
    // last real hit.
    if (path_hit.shape != nullptr && path_hit.segment >= 0) g_nested_hit = path_hit;
}

// Rejects by bounds first, then by editability, and walks the path only for what is left. out is
// written only on success.
bool search_shape(shape_layer* s, Fixed tolerance, segment_hit* out, bool nested) {
    const LongRect& b = s->outline_bounds;
    const FixedPoint p = g_search.probe;
    if (int64_t{p.h} < int64_t{b.left} - kCurveOne || int64_t{p.h} > int64_t{b.right} + kCurveOne ||
        int64_t{p.v} < int64_t{b.top} - kCurveOne || int64_t{p.v} > int64_t{b.bottom} + kCurveOne)
        return false;
    if (!shape_accepts_edits(s)) return false;
    path_visitor v{};
    init_path_visitor(&v, path_visit_stop_at_hit | path_visit_flattened | path_visit_raw);
    v.tolerance = tolerance;
    v.first_point = first_point_step;
    v.flat_point = segment_hit_step;
    // The state left by the shape searched before must not join its last point to this shape.
    g_search.have_previous = false;
    g_search.previous_at = nullptr;
    if (nested) {
        // Holes and islands decide with their shape whether the probe meets the compound path.
        v.before_shape = keep_nested_hit;
        g_nested_hit = path_hit_record{nullptr, -1, 0};
        const int16_t met = visit_nested_shape_tree(s, &v);
        // The callback runs before a path, so a hit on the last path has to be collected here.
        keep_nested_hit(nullptr);
        if (met == 0 || g_nested_hit.shape == nullptr) return false;
        *out = segment_hit{s, g_nested_hit.shape, g_nested_hit.segment, g_nested_hit.param};
        return true;
    }
    // A hit that carries no segment index is no use to a drag and counts as a miss.
    if (visit_shape_tree(s, &v) == 0 || path_hit.shape == nullptr || path_hit.segment < 0) return false;
    *out = segment_hit{s, path_hit.shape, path_hit.segment, path_hit.param};
    return true;
}

// Walks a circular list whose head is a sentinel, depth first, and stops at the first hit, so the
// order of the list decides between overlapping shapes.
bool search_list(picture* owner, Fixed tolerance, segment_hit* out, bool nested) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return false;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* l = as_layer(n);
        if (l->kind == picture_kind_shape) {
            if (search_shape(as_shape(l), tolerance, out, nested)) return true;
        } else if (l->kind == picture_kind_group && layer_children(l) != nullptr) {
            if (search_list(as_picture(l), tolerance, out, nested)) return true;
        }
    }
    return false;
}

FixedPoint plus(FixedPoint a, FixedPoint d) {
    return FixedPoint{a.h + d.h, a.v + d.v};
}
FixedPoint minus(FixedPoint a, FixedPoint b) {
    return FixedPoint{a.h - b.h, a.v - b.v};
}

// One drag of segment i of the shape, from the press to each pointer position.
struct curve_drag {
    shape_layer* shape;
    // i and after are the two anchors of the segment. before is the anchor ahead of i, or -1 when
    // the segment is curved or starts an open path.
    int16_t i, before, after;
    bool straight;
    // The geometry at the press. A point's control1 and control2 are both handles of the segment
    // that leaves it, so the handle arriving at anchor i is stored in the point before.
    FixedPoint a_anchor, a_control1, a_control2, b_anchor, before_control2, b_control1;
    Fixed t;

    path_point& point(int16_t k) { return shape_points(shape)[k]; }
    // d is the whole offset since the press. Working from the saved values keeps rounding from
    // building up over a long drag and lets the pointer return to where it began.
    void apply(FixedPoint d) {
        path_point& a = point(i);
        path_point& b = point(after);
        // Back at the press point the saved values are restored exactly instead of being solved
        // again in fixed point.
        if (d.h == 0 && d.v == 0) {
            a.control1 = a_control1;
            a.control2 = a_control2;
            if (straight) {
                a.anchor = a_anchor;
                b.anchor = b_anchor;
                b.control1 = b_control1;
                if (before >= 0) point(before).control2 = before_control2;
            }
            return;
        }
        // Both anchors move by d and the segment's own handles are put back on them, which keeps
        // it straight. The neighbours' handles next to these anchors move along, so those curves
        // keep their direction there.
        if (straight) {
            a.anchor = plus(a_anchor, d);
            a.control1 = plus(a_anchor, d);
            if (before >= 0) point(before).control2 = plus(before_control2, d);
            b.anchor = plus(b_anchor, d);
            b.control1 = plus(b_control1, d);
            a.control2 = plus(b_anchor, d);
        } else {
            // The solver may fill one handle before it fails on the other, so both go through
            // locals. On failure the segment keeps the shape of the last position that could be
            // solved.
            FixedPoint c1{}, c2{};
            if (reshape_segment_through(a_anchor, a_control1, a_control2, b_anchor, t, d, &c1, &c2)) {
                a.control1 = c1;
                a.control2 = c2;
            }
        }
    }
    // drag_curve draws the same geometry a second time to take an outline away, so the points must
    // not change between the two calls of a pair.
    void draw(const canvas* c) {
        draw_segment_outline(c, point(i), point(after), true);
        // Moving a straight segment also alters the segments on either side; bending a curve
        // alters just its own.
        if (straight && before >= 0) draw_segment_outline(c, point(before), point(i), true);
        if (straight && next_point_index(shape, after) >= 0)
            draw_segment_outline(c, point(after), point(next_point_index(shape, after)), true);
    }
};

void put_curve_move(script_session* session, FixedPoint from, FixedPoint to) {
    const int32_t values[4] = {from.h, from.v, to.h, to.v};
    put_values_token(session, static_cast<uint16_t>(kCurveMoveCommand), values, sizeof values, script_data_long);
}

// The arguments must come in the order fromx, fromy, tox, toy with nothing after them. The token
// is put after the whole line has parsed, so a bad line adds none.
bool compile_curve_move(const script_call& call) {
    char** cursor = call.cursor();
    FixedPoint from{}, to{};
    if (!parse_nearest_fixed_arg(cursor, "fromx", &from.h) || !parse_nearest_fixed_arg(cursor, "fromy", &from.v) ||
        !parse_nearest_fixed_arg(cursor, "tox", &to.h) || !parse_nearest_fixed_arg(cursor, "toy", &to.v) ||
        !expect_end_of_line(cursor))
        return false;
    put_curve_move(call.session, from, to);
    return true;
}

bool read_curve_move(const script_call& call, int32_t* values) {
    return call.session != nullptr &&
           session_get_bytes(call.session, values, 16, script_data_long) == session_read_ok;
}

bool print_curve_move(const script_call& call) {
    int32_t v[4] = {};
    if (!read_curve_move(call, v)) return false;
    char line[160];
    // The values are 16.16, so a stored 98304 prints as 1.50000.
    std::snprintf(line, sizeof line, "curve_move fromx %8.5f fromy %8.5f tox %8.5f toy %8.5f\n", v[0] / 65536.0,
                  v[1] / 65536.0, v[2] / 65536.0, v[3] / 65536.0);
    print_script_line(line);
    return true;
}

bool execute_curve_move(const script_call& call) {
    int32_t v[4] = {};
    if (!read_curve_move(call, v)) return false;
    FixedPoint from{v[0], v[1]}, to{v[2], v[3]};
    (void)drag_curve(nullptr, &from, &to);
    // The result of drag_curve is dropped: a token whose start point meets no segment still counts
    // as executed.
    return true;
}

bool describe_curve_move(const script_call& call) {
    int32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        // The position is taken before the read moves on, so it is where the value about to be
        // read begins.
        describe_long_pair_param(345, session_get_position(call.session), 1, 0);
        if (session_get_bytes(call.session, &value, 4, script_data_long) != session_read_ok) return false;
    }
    return true;
}

constexpr script_command kCurveDragCommands[] = {
    {.number = kCurveMoveCommand,
     .flags = opcode_needs_document,
     .names = {"curve_move"},
     .layout = {token_exactly, kCurveMoveLength - kScriptTokenHeaderSize},
     .compile = compile_curve_move,
     .print = print_curve_move,
     .execute = execute_curve_move,
     .describe = describe_curve_move},
};

} // namespace

namespace {
bool find_segment_in_list(picture* owner, FixedPoint probe, Fixed tolerance, segment_hit* out, bool nested) {
    if (owner == nullptr || out == nullptr) return false;
    g_search = segment_search{};
    g_search.probe = probe;
    // near_point measures in this view, so without a current canvas the search finds nothing.
    g_search.view = current_canvas;
    if (g_search.view == nullptr) return false;
    return search_list(owner, tolerance, out, nested);
}
} // namespace

bool find_segment_at_point(picture* owner, FixedPoint probe, Fixed tolerance, segment_hit* out) {
    return find_segment_in_list(owner, probe, tolerance, out, false);
}

bool find_segment_at_point_nested(picture* owner, FixedPoint probe, Fixed tolerance, segment_hit* out) {
    return find_segment_in_list(owner, probe, tolerance, out, true);
}

// Compares directions through the dot product of the unit arms, with a limit of 0.9 either way,
// about 26 degrees. Arms (1, 0) and (4, 1) give 0.97 and count as parallel; (1, 0) and (1, 1) give
// 0.71 and do not. An arm of no length is not parallel to anything.
bool arms_nearly_parallel(FixedPoint arm0, FixedPoint arm1) {
    const Fixed l0 = fast_distance(arm0.h, arm0.v), l1 = fast_distance(arm1.h, arm1.v);
    if (l0 == 0 || l1 == 0) return false;
    const Fract u0h = frac_div(arm0.h, l0), u0v = frac_div(arm0.v, l0);
    const Fract u1h = frac_div(arm1.h, l1), u1v = frac_div(arm1.v, l1);
    // The products are 2.30 fractions; shifting by 14 brings the sum to 16.16 for the comparison.
    const Fixed d = (frac_mul(u0h, u1h) + frac_mul(u0v, u1v)) >> 14;
    const Fixed limit = fixed_ratio(9, 10);
    return d > limit || d < -limit;
}

// Moves the free handle along its own line through b. The offset is split into alpha along b - a
// and beta along b - k; alpha fixes a new parameter t2 on the curve and beta the factor m for the
// handle's arm. With no offset and t 0.5, t2 stays 0.5 and m is 1, which gives k back.
int16_t reshape_single_handle(FixedPoint a, FixedPoint k, FixedPoint b, Fixed t, FixedPoint offset,
                              FixedPoint* control) {
    const FixedPoint d1 = minus(b, a), d2 = minus(b, k);
    const Fixed den_a = fixed_mul(d1.v, d2.h) - fixed_mul(d1.h, d2.v);
    const Fixed den_b = fixed_mul(d2.v, d1.h) - fixed_mul(d2.h, d1.v);
    // a, k and b on one line, or k on b, leave no two directions to split the offset into.
    if (den_a == 0 || den_b == 0) return 0;
    const Fixed alpha = fixed_div(fixed_mul(offset.v, d2.h) - fixed_mul(offset.h, d2.v), den_a);
    const Fixed beta = fixed_div(fixed_mul(offset.v, d1.h) - fixed_mul(offset.h, d1.v), den_b);
    const double td = t / 65536.0, al = alpha / 65536.0;
    double r[3] = {}, i2 = 0, i3 = 0;
    const int16_t roots = solve_cubic(2.0, -3.0, 0.0, (3.0 - 2.0 * td) * td * td + al, &r[0], &r[1], &r[2], &i2, &i3);
    if (roots <= 0) return 0;
    // Unused slots of r hold 0, which the open interval test below rejects, so reading three is
    // harmless for other counts.
    const int real = roots == 1 ? 1 : 3;
    double best = -1.0;
    for (int n = 0; n < real; ++n)
        if (r[n] > 0.0 && r[n] < 1.0 && (best < 0.0 || std::fabs(r[n] - td) < std::fabs(best - td))) best = r[n];
    if (best < 0.0) return 0;
    const Fixed t2 = static_cast<Fixed>(std::trunc(best * 65536.0 + 0.5));
    const Fixed w = fixed_mul(fixed_mul(t2, t2), t2 - kCurveOne);
    // A t2 near 0 gives a product that rounds to zero in 16.16, for instance 0.001 squared, and
    // the division below needs a divisor.
    if (3 * int64_t{w} == 0) return 0;
    const Fixed m = fixed_div(3 * fixed_mul(fixed_mul(t, t), t - kCurveOne) + beta, 3 * w);
    *control = FixedPoint{b.h - fixed_mul(m, d2.h), b.v - fixed_mul(m, d2.v)};
    return 1;
}

int16_t reshape_segment_through(FixedPoint p0, FixedPoint p1, FixedPoint p2, FixedPoint p3, Fixed t,
                                FixedPoint offset, FixedPoint* control1, FixedPoint* control2) {
    if (p1 == p0) {
        *control1 = p1;
        return reshape_single_handle(p0, p2, p3, t, offset, control2);
    }
    // The mirrored case: the segment is read from its far end, so t 0.25 becomes 0.75 and the
    // roles of the anchors swap.
    if (p2 == p3) {
        *control2 = p2;
        return reshape_single_handle(p3, p1, p0, kCurveOne - t, offset, control1);
    }
    const FixedPoint arm0 = minus(p1, p0), arm1 = minus(p3, p2);
    // Nearly parallel arms make the equations below ill-conditioned, so the arms are lengthened or
    // shortened by the length of the offset instead. An arm of 10 with an offset of 3 along it
    // becomes 13, and 7 against it. The curve follows the pointer's direction here without passing
    // exactly through it.
    if (arms_nearly_parallel(arm0, arm1)) {
        const Fixed reach = fast_distance(offset.h, offset.v);
        const Fixed l0 = fast_distance(arm0.h, arm0.v);
        const FixedPoint u0{fixed_div(arm0.h, l0), fixed_div(arm0.v, l0)};
        const Fixed n0 = dot(u0, offset.h, offset.v) <= 0 ? l0 - reach : l0 + reach;
        *control1 = FixedPoint{p0.h + fixed_mul(u0.h, n0), p0.v + fixed_mul(u0.v, n0)};
        const Fixed l1 = fast_distance(arm1.h, arm1.v);
        const FixedPoint u1{fixed_div(arm1.h, l1), fixed_div(arm1.v, l1)};
        // arm1 runs from the handle to the anchor, so the signs are the reverse of those for arm0.
        const Fixed n1 = dot(u1, offset.h, offset.v) <= 0 ? l1 + reach : l1 - reach;
        *control2 = FixedPoint{p3.h - fixed_mul(u1.h, n1), p3.v - fixed_mul(u1.v, n1)};
        return 1;
    }
    // Solves for k0 and k1, the factors of the two arms, from one equation per axis. With t 0.5,
    // arm0 (0, 80), arm1 (80, 0) and offset (0, 15), H and Hv are 0 and 30, W and Wv -30 and 0, X
    // and Y -30 and 45; k0 is 1.5 and k1 is 1, so only the first handle moves out, to 120.
    const Fixed g = fixed_mul(t, fixed_mul(t - kCurveOne, t - kCurveOne));
    const Fixed a = fixed_mul(fixed_mul(t, t), t - kCurveOne);
    const Fixed H = fixed_mul(3 * g, arm0.h), Hv = fixed_mul(3 * g, arm0.v);
    const Fixed W = fixed_mul(3 * a, arm1.h), Wv = fixed_mul(3 * a, arm1.v);
    const Fixed X = offset.h + H + W, Y = offset.v + Hv + Wv;
    const Fixed den = fixed_mul(Hv, W) - fixed_mul(H, Wv);
    // k1 divides by the same two products with the sign turned, so this one test covers both
    // divisions.
    if (den == 0) return 0;
    const Fixed k0 = fixed_div(fixed_mul(Y, W) - fixed_mul(X, Wv), den);
    const Fixed k1 = fixed_div(fixed_mul(Y, H) - fixed_mul(X, Hv), fixed_mul(Wv, H) - fixed_mul(W, Hv));
    *control1 = FixedPoint{p0.h + fixed_mul(k0, arm0.h), p0.v + fixed_mul(k0, arm0.v)};
    *control2 = FixedPoint{p3.h - fixed_mul(k1, arm1.h), p3.v - fixed_mul(k1, arm1.v)};
    return 1;
}

// With an event, *from is taken from the press and *to follows the mouse; without one both are
// input. A press on a segment that never moves still makes an undo step and a token, and returns
// 1.
int16_t drag_curve(event_record* event, FixedPoint* from, FixedPoint* to) {
    canvas* c = current_canvas;
    if (c == nullptr || from == nullptr || to == nullptr) return 0;
    if (event != nullptr) {
        if (c->window == nullptr) return 0;
        *from = map_window_to_picture(c, event->where);
    }
    // Two window pixels in picture units, capped to 32 bits: an inverse zoom of 0x8000 gives
    // 0x10000.
    const Fixed tolerance = static_cast<Fixed>(
        std::min<int64_t>(int64_t{kCurvePathPixels} * get_inverse_zoom(c), 0x7fffffff));
    segment_hit hit{};
    if (!find_segment_at_point(c, *from, tolerance, &hit) || hit.t <= 0 || hit.t >= kCurveOne) return 0;
    shape_layer* s = hit.shape;
    const int16_t n = shape_anchor_count(s);
    if (hit.segment < 0 || hit.segment >= n) return 0;
    const int16_t after = next_point_index(s, hit.segment);
    if (after < 0) return 0;
    const bool locked = lock_shape_points(s);
    invalidate_canvas_rect(c, &hit.layer->bounds);
    (void)begin_command_undo(kCurveMoveCommand);
    // Saved before clear_all_point_marks and the handle flag below touch the points, so undo
    // brings those back as well.
    undo_save_shape_points(s);
    clear_all_point_marks(c);
    path_point* p = shape_points(s);
    curve_drag drag{};
    drag.shape = s;
    drag.i = hit.segment;
    drag.after = after;
    drag.t = hit.t;
    const path_point& a = p[hit.segment];
    // Both handles must lie exactly on their anchors; with just one there the segment is bent
    // through reshape_single_handle.
    drag.straight = a.control1 == a.anchor && a.control2 == p[after].anchor;
    drag.before = -1;
    if (drag.straight) {
        // In a closed path the anchor ahead of the first is the last: with four anchors, segment 0
        // has 3 before it.
        if (hit.segment > 0)
            drag.before = static_cast<int16_t>(hit.segment - 1);
        else if (!shape_is_open(s) && n > 1)
            drag.before = static_cast<int16_t>(n - 1);
    } else {
        p[hit.segment].flags |= path_point_handles_shown;
    }
    drag.a_anchor = a.anchor;
    drag.a_control1 = a.control1;
    drag.a_control2 = a.control2;
    drag.b_anchor = p[after].anchor;
    drag.b_control1 = p[after].control1;
    if (drag.before >= 0) drag.before_control2 = p[drag.before].control2;
    if (event != nullptr) {
        set_cursor_by_id(kCurveDragCursor, false);
        auto* w = static_cast<layer_window*>(c->window);
        Point mouse = event->where, last = event->where;
        *to = *from;
        // The feedback is drawn from the first move on, so that a redraw of the window before it cannot
        // leave the first outline behind.
        bool drawn = false;
        for (;;) {
            int16_t result = 0;
            wait_mouse_change(w, &mouse, &result);
            // The position is applied before the result is looked at, so the place where the
            // button came up counts too.
            if (mouse.h != last.h || mouse.v != last.v) {
                last = mouse;
                *to = map_window_to_picture(c, mouse);
                if (drawn) drag.draw(c);
                drag.apply(minus(*to, *from));
                drag.draw(c);
                drawn = true;
            }
            if (result != 5) break;
        }
        if (drawn) drag.draw(c);
    } else {
        drag.apply(minus(*to, *from));
    }
    compute_shape_bounds(hit.layer);
    invalidate_canvas_rect(c, &hit.layer->bounds);
    p = shape_points(s);
    // The slot after the last point holds a copy of the first, which goes stale when the drag
    // changes point 0. The bounds are computed again once it is renewed.
    p[s->point_count] = p[0];
    unlock_shape_points(s, locked);
    compute_shape_bounds(hit.layer);
    drop_shape_renditions(hit.layer);
    invalidate_canvas_rect(c, &hit.layer->bounds);
    record_curve_move(*from, *to);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    return 1;
}

void record_curve_move(FixedPoint from, FixedPoint to) {
    put_curve_move(nullptr, from, to);
}

std::span<const script_command_handler> curve_drag_script_handlers() {
    return script_command_handlers<kCurveDragCommands>::list();
}
