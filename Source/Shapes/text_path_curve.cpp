/*
 * Keeps a cubic path, maps text points onto it and lets its anchors and controls be edited. The
 * template curve holds the unturned shape; the working curve is that shape turned by the rotation
 * about the template start, and possibly moved. Point edits are made in the working curve and
 * carried back by sync_template_point, which needs equal segment counts in both curves.
 * rebuild_polyline then renews the flattened points, lengths and tangents and, through
 * rebuild_handles, the grab handles. map_point reads the polyline, while the stream is written
 * from the template.
 */
#include "Shapes/text_path_curve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

#include "Base/long_rect.h"
#include "DrawKit/scan_converter.h"
#include "Shapes/float_shape_raster.h"
#include "Shapes/overlay_line_painter.h"

uint32_t handle_line_color = 0x000000FF;
uint32_t handle_square_color = 0x000000FF;

namespace {

constexpr float kTwoPi = 6.2831855f;

// Stores the high byte first whatever the machine's own order, and moves p past the four bytes.
// There is no bounds check, so the caller must have made room (curve_stream_size).
void put_u32(uint8_t*& p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
    p += 4;
}

void put_f32(uint8_t*& p, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put_u32(p, v);
}

uint32_t get_u32(const uint8_t*& p) {
    const uint32_t v = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    p += 4;
    return v;
}

// Native floats are copied in the machine's byte order; the others are read high byte first, as
// put_f32 writes them. Both ways move p on by four bytes.
float get_f32(const uint8_t*& p, bool native) {
    float f;
    if (native) {
        std::memcpy(&f, p, 4);
        p += 4;
        return f;
    }
    const uint32_t v = get_u32(p);
    std::memcpy(&f, &v, 4);
    return f;
}

constexpr float kPolylineTolerance = 0.5f;
// A press this near the curve (picture units) splits it rather than extending it.
constexpr float kSplitReach = 4.0f;

// A handle's whole picture units: truncated toward zero, kept to what a Point holds.
Point handle_point(float_point q) {
    // NaN is the one value unequal to itself and becomes 0. The clamp comes before the cast
    // because converting a float outside the range of int16_t is undefined; 40000 gives 32767 and
    // -3.7 gives -3.
    const auto whole = [](float v) {
        if (!(v == v)) return int16_t{0};
        return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0f, 32767.0f));
    };
    // Point takes the vertical value first, so y comes before x.
    return Point{whole(q.y), whole(q.x)};
}

float_point plus(float_point a, float_point b) {
    return {a.x + b.x, a.y + b.y};
}
float_point minus(float_point a, float_point b) {
    return {a.x - b.x, a.y - b.y};
}
float_point times(float_point a, float k) {
    return {a.x * k, a.y * k};
}
float_point lerp(float_point a, float_point b, float t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}
float length_of(float_point v) {
    return std::hypot(v.x, v.y);
}

void add_to(float_rect& r, float_point p) {
    union_float_rect(r, float_rect{p.x, p.y, p.x, p.y});
}

// The template point t turned about the origin o by r, as the working curve has it.
float_point rotate_about(float_point o, float_point t, float r) {
    // With y growing downward a positive angle turns counterclockwise on screen: at a quarter turn
    // the offset (1, 0) becomes (0, -1). sync_template_point holds the inverse, so the signs in
    // both must change together.
    const float c = std::cos(r), s = std::sin(r);
    const float dx = t.x - o.x, dy = t.y - o.y;
    return {o.x + c * dx + s * dy, o.y + c * dy - s * dx};
}

} // namespace

DTCurveTransformation::DTCurveTransformation() {
    set_baseline_angle(0.0f);
    reset_curve();
}

DTCurveTransformation::~DTCurveTransformation() {
    if (polyline != nullptr) destroy_curve_polyline(polyline, 1);
}

bool DTCurveTransformation::reset_curve() {
    template_curve.start = {0.0f, 0.0f};
    template_curve.segments.array_remove_range(0, template_curve.segments.count);
    // A curve whose segment cannot be stored is left without it.
    template_curve.segments.array_append({{70.0f, -70.0f}, {130.0f, -70.0f}, {200.0f, 0.0f}, 0, 0});
    rotation = 0.0f;
    rebuild_from_template();
    return true;
}

// Derives the whole working curve from the template and rotation. The working start goes back to
// the template start, so a shift made by move_curve_to is lost here and must be applied again
// afterwards, as copy_curve_from does. If the segments cannot be stored the working curve ends up
// with none, and the editing methods then refuse because the counts differ.
void DTCurveTransformation::rebuild_from_template() {
    if (!working_curve.segments.array_assign(template_curve.segments))
        working_curve.segments.array_remove_range(0, working_curve.segments.count);
    const float_point o = template_curve.start;
    for (uint32_t i = 0; i < working_curve.segments.count; ++i) {
        curve_segment& w = working_curve.segments[i];
        const curve_segment& t = template_curve.segments[i];
        w.control1 = rotate_about(o, t.control1, rotation);
        w.control2 = rotate_about(o, t.control2, rotation);
        w.end = rotate_about(o, t.end, rotation);
    }
    working_curve.start = o;
    rebuild_polyline();
}

// Must run after any change to the working curve's shape, since map_point, drawing and
// add_curve_point read the polyline. It ends with rebuild_handles, so callers need not do that
// themselves.
void DTCurveTransformation::rebuild_polyline() {
    if (polyline != nullptr) destroy_curve_polyline(polyline, 1);
    polyline = new (std::nothrow) curve_polyline;
    // A polyline that cannot be built whole is none: text then maps as if straight.
    if (polyline != nullptr && !build_curve_polyline(*polyline, working_curve, kPolylineTolerance)) {
        destroy_curve_polyline(polyline, 1);
        polyline = nullptr;
    }
    rebuild_handles();
}

// Shifts the working curve and leaves the template alone. A shift changes neither lengths nor
// tangents, so moving the polyline's points is enough and no new flattening is needed. The handles
// are made again because they hold truncated whole coordinates.
void DTCurveTransformation::move_curve_to(float_point p) {
    const float dx = p.x - working_curve.start.x, dy = p.y - working_curve.start.y;
    if (dx == 0.0f && dy == 0.0f) return;
    working_curve.start = p;
    for (uint32_t i = 0; i < working_curve.segments.count; ++i) {
        curve_segment& s = working_curve.segments[i];
        for (float_point* q : {&s.control1, &s.control2, &s.end}) {
            q->x += dx;
            q->y += dy;
        }
    }
    if (polyline != nullptr) {
        for (uint32_t i = 0; i < polyline->points.count; ++i) {
            polyline->points[i].x += dx;
            polyline->points[i].y += dy;
        }
    }
    rebuild_handles();
}

// The sum is brought back into one turn by a single step, so radians should be less than a full
// turn either way: 6.0 plus 0.5 gives 6.5, kept as about 0.217. The curve is turned afresh from
// the template, so rounding errors do not pile up in the points over many small turns.
bool DTCurveTransformation::rotate_curve_by(double radians) {
    float r = static_cast<float>(rotation + radians);
    if (r < 0.0f) {
        r += kTwoPi;
    } else if (r >= kTwoPi) {
        r -= kTwoPi;
    }
    if (r == rotation) return false;
    rotation = r;
    rebuild_from_template();
    return true;
}

bool DTCurveTransformation::reset_rotation() {
    if (rotation == 0.0f) return false;
    rotation = 0.0f;
    rebuild_from_template();
    return true;
}

void DTCurveTransformation::set_baseline_angle(float degrees) {
    // The angle is taken with the constant 6.283, as stored curves expect, not with 2 pi.
    const float radians = degrees * 6.283f / 360.0f;
    // The pair is the direction in which map_point moves text off the curve in mode 1: 0 degrees
    // gives (0, 1), straight along y.
    baseline_sin = std::sin(radians);
    baseline_cos = std::cos(radians);
}

// The fraction says where on the curve text position 0 falls: 0 at the start, 0.5 in the middle,
// and 1 at the end for every alignment other than 0 and 1.
void DTCurveTransformation::set_curve_alignment(int8_t alignment) {
    start_fraction = alignment == 0 ? 0.0f : alignment == 1 ? 0.5f : 1.0f;
}

// The fraction is applied when map_point runs, so the polyline stays valid. The result tells
// whether the value changed, as in the next two setters.
bool DTCurveTransformation::set_start_fraction(float fraction) {
    if (fraction == start_fraction) return false;
    start_fraction = fraction;
    return true;
}

bool DTCurveTransformation::set_curve_mode(int32_t mode) {
    if (mode == curve_mode) return false;
    curve_mode = mode;
    return true;
}

bool DTCurveTransformation::set_user_flag(uint8_t flag) {
    if (flag == user_flag) return false;
    user_flag = flag;
    return true;
}

// Handle ids follow the anchors: 0 is the start and i + 1 the end of segment i. The selection is
// set to -1 before select_anchor runs, because otherwise that call would see the same anchor as
// already selected and return without adding its control handles. A kept anchor beyond the last
// one is refused there, which leaves nothing selected.
void DTCurveTransformation::rebuild_handles() {
    clear_handles();
    const int32_t kept = selected_anchor;
    selected_anchor = -1;
    // A handle that cannot be stored is left out: it cannot be grabbed, the curve stays as it is.
    (void)add_handle(0, handle_point(working_curve.start), 0);
    for (uint32_t i = 0; i < working_curve.segments.count; ++i)
        (void)add_handle(static_cast<int32_t>(i) + 1, handle_point(working_curve.segments[i].end), 0);
    select_anchor(kept);
}

// Shows the controls of one anchor as handles n + 1 (incoming) and n + 2 (outgoing). With two
// segments and anchor 1 selected, ids 0 to 2 are anchors, 3 is the incoming control and 4 the
// outgoing one. The start has no incoming control and the last anchor no outgoing one. Negative
// values mean no selection; an anchor past n is refused and the old selection stays.
bool DTCurveTransformation::select_anchor(int32_t anchor) {
    const int32_t n = segment_count();
    if (anchor < 0) anchor = -1;
    if (anchor == selected_anchor || anchor > n) return false;
    // These ids are worked out from the present segment count, so an anchor must be deselected
    // before segments are added or removed under it.
    if (selected_anchor >= 0) {
        remove_handle(n + 1);
        remove_handle(n + 2);
    }
    selected_anchor = anchor;
    if (anchor < 0) return true;
    if (anchor >= 1)
        (void)add_handle(n + 1, handle_point(working_curve.segments[static_cast<uint32_t>(anchor - 1)].control2), 0);
    if (anchor < n)
        (void)add_handle(n + 2, handle_point(working_curve.segments[static_cast<uint32_t>(anchor)].control1), 0);
    return true;
}

// Numbers the points along the curve: 0 is the start, and segment i has 3i + 1, 3i + 2 and 3i + 3
// for its two controls and its end. Anchor a is therefore 3a, its incoming control 3a - 1 and its
// outgoing one 3a + 1; k = 5 gives control2 of segment 1. The pointer leads into the segment array
// and must not be kept across an insertion or removal.
float_point* DTCurveTransformation::working_point(int32_t k) {
    if (k == 0) return &working_curve.start;
    if (k < 0 || (k - 1) / 3 >= segment_count()) return nullptr;
    curve_segment& s = working_curve.segments[static_cast<uint32_t>((k - 1) / 3)];
    const int32_t which = (k - 1) % 3;
    return which == 0 ? &s.control1 : which == 1 ? &s.control2 : &s.end;
}

// An anchor's kind is kept in the segment that ends there. The start has no such segment and
// reports 1; 0 stands for no valid selection.
int32_t DTCurveTransformation::selected_anchor_kind() const {
    if (selected_anchor < 0) return 0;
    if (selected_anchor == 0) return 1;
    if (static_cast<uint32_t>(selected_anchor) > working_curve.segments.count) return 0;
    return working_curve.segments[static_cast<uint32_t>(selected_anchor - 1)].kind;
}

// Carries one edited working point back, keeping the rule that a working point is the working
// start plus the turned offset of its template point from the template start. Without this the
// next rebuild_from_template would undo the edit.
void DTCurveTransformation::sync_template_point(int32_t k) {
    const uint32_t n = working_curve.segments.count;
    if (k < 0 || n == 0 || n != template_curve.segments.count) return;
    const float c = std::cos(rotation), s = std::sin(rotation);
    const float_point w = working_curve.start, o = template_curve.start;
    // The inverse of the working curve's turn about the template origin.
    auto to_template = [&](float_point q, float_point from, float_point onto) {
        const float dx = q.x - from.x, dy = q.y - from.y;
        return float_point{onto.x + c * dx - s * dy, onto.y + c * dy + s * dx};
    };
    // A moved start has no fixed origin to be measured from, so it is placed by its offset from
    // the first control. That control must still match its template point, so the start has to be
    // synced before the control is moved. The other template points can then stay as they are.
    // With no rotation, a control at (70, -70) in both curves and a start moved to (10, 0), the
    // template start becomes (10, 0).
    if (k == 0) {
        const float_point q1 = working_curve.segments[0].control1, t1 = template_curve.segments[0].control1;
        const float_point back = to_template(w, q1, {0.0f, 0.0f});
        template_curve.start = {t1.x + back.x, t1.y + back.y};
        return;
    }
    const auto seg = static_cast<uint32_t>((k - 1) / 3);
    if (seg >= n) return;
    const int32_t which = (k - 1) % 3;
    const curve_segment& from = working_curve.segments[seg];
    curve_segment& to = template_curve.segments[seg];
    const float_point q = which == 0 ? from.control1 : which == 1 ? from.control2 : from.end;
    (which == 0 ? to.control1 : which == 1 ? to.control2 : to.end) = to_template(q, w, o);
}

// Works on inner anchors alone, because an end anchor lacks one of the two controls. Kind 1 puts
// both controls on one line through the anchor; another kind is just recorded and leaves the
// points in place.
bool DTCurveTransformation::set_anchor_kind(int32_t kind) {
    const auto n = static_cast<int32_t>(working_curve.segments.count);
    const int32_t m = selected_anchor;
    if (m <= 0 || m >= n || static_cast<int32_t>(template_curve.segments.count) != n) return false;
    curve_segment& in = working_curve.segments[static_cast<uint32_t>(m - 1)];
    curve_segment& out = working_curve.segments[static_cast<uint32_t>(m)];
    if (in.kind == kind) return false;
    in.kind = kind;
    template_curve.segments[static_cast<uint32_t>(m - 1)].kind = kind;
    if (kind == 1) {
        // The old positions are copied first, since both results need them. The line through the
        // two controls gives the direction, and each control keeps its distance from the anchor:
        // with the anchor at (0, 0), incoming (-3, 0) and outgoing (0, 4), the direction is (0.6,
        // 0.8), so outgoing becomes (2.4, 3.2) and incoming (-1.8, -2.4).
        const float_point a = in.end, i = in.control2, o = out.control1;
        const float lo = std::hypot(o.x - a.x, o.y - a.y), li = std::hypot(i.x - a.x, i.y - a.y);
        const float g = std::hypot(o.x - i.x, o.y - i.y);
        if (g >= 1e-10f) {
            const float ux = (o.x - i.x) / g, uy = (o.y - i.y) / g;
            out.control1 = {a.x + lo * ux, a.y + lo * uy};
            in.control2 = {a.x - li * ux, a.y - li * uy};
        } else {
            // Coinciding controls are set square to where they pointed.
            const float ox = o.x - a.x, oy = o.y - a.y;
            out.control1 = {a.x + oy, a.y - ox};
            in.control2 = {a.x - oy, a.y + ox};
        }
        sync_template_point(3 * m - 1);
        sync_template_point(3 * m + 1);
    }
    rebuild_polyline();
    return true;
}

bool DTCurveTransformation::delete_anchor(int32_t k) {
    const auto n = static_cast<int32_t>(working_curve.segments.count);
    if (n == 0 || k < 0 || k > n || static_cast<int32_t>(template_curve.segments.count) != n) return false;
    // Done while the count is still n, so that the control handles are removed under the ids they
    // were given.
    if (k == selected_anchor) select_anchor(-1);
    if (k == 0) {
        // The first segment goes and its end becomes the start. Both curves take their own copy of
        // that point, so the turn still relates them.
        working_curve.start = working_curve.segments[0].end;
        template_curve.start = template_curve.segments[0].end;
        working_curve.segments.array_remove_range(0, 1);
        template_curve.segments.array_remove_range(0, 1);
    } else if (k < n) {
        for (cubic_curve* curve : {&working_curve, &template_curve}) {
            // The segment after the anchor takes the first control of the one before it, which is
            // then removed. The joined segment so keeps the controls next to its two remaining
            // anchors. The copy must come before the removal, which shifts the indices.
            curve->segments[static_cast<uint32_t>(k)].control1 = curve->segments[static_cast<uint32_t>(k - 1)].control1;
            curve->segments.array_remove_range(static_cast<uint32_t>(k - 1), 1);
        }
    } else {
        for (cubic_curve* curve : {&working_curve, &template_curve}) {
            if (n > 1) curve->segments[static_cast<uint32_t>(n - 2)].kind = 1;
            curve->segments.array_remove_range(static_cast<uint32_t>(n - 1), 1);
        }
    }
    rebuild_polyline();
    return true;
}

// Turns a text position into a point by the distance along the curve. Mode 1 places each point by
// its own x; mode 2 places reference and turns the rest about it, so points sharing a reference
// keep their shape as one rigid piece. In any other mode, or without a complete polyline, the
// point is merely shifted by the curve's start.
void DTCurveTransformation::map_point(float_point in, float_point& out, float_point reference) const {
    const curve_polyline* poly = polyline;
    if ((curve_mode != 1 && curve_mode != 2) || poly == nullptr || poly->points.count < 2 ||
        poly->tangents.count != poly->points.count || poly->lengths.count != poly->points.count) {
        out = plus(in, working_curve.start);
        return;
    }
    const float x = curve_mode == 2 ? reference.x : in.x;
    const float y = curve_mode == 2 ? reference.y : in.y;
    const uint32_t last = poly->points.count - 1;
    const growable_array<float>& L = poly->lengths;
    // On a curve 200 long with fraction 0.5, x = -30 lands at distance 70. Distances before the
    // start or past the end carry on straight along the tangent there, since i0 and i1 then name
    // the same end point and w stays 0.
    const float s = x + start_fraction * L[last];
    uint32_t i0 = 0, i1 = 0;
    float w = 0.0f;
    if (s >= L[last]) {
        i0 = i1 = last;
    } else if (s >= 0.0f) {
        // Finds a point whose length does not exceed s while the next one is not below it. With
        // lengths 0, 10, 30, 60 and s = 25 it stops at index 1, and w becomes (25 - 10) / 20 =
        // 0.75. As s is less than the last length, lo + 1 stays inside the array.
        uint32_t lo = 0, hi = last;
        while (hi > lo) {
            const uint32_t mid = (lo + hi + 1) / 2;
            if (L[mid] > s) {
                hi = mid - 1;
            } else {
                lo = mid;
                if (L[mid] == s) hi = mid;
            }
        }
        i0 = lo;
        i1 = lo + 1;
        const float span = L[i1] - L[i0];
        // Before the first length the weight goes negative, which carries the start on backwards; a
        // piece of no length takes its first point.
        w = span > 0.0f ? (s - L[i0]) / span : 0.0f;
    }
    const float_point p0 = poly->points[i0], p1 = poly->points[i1];
    const float_point t0 = poly->tangents[i0], t1 = poly->tangents[i1];
    // Blends two straight runs, forward from p0 and backward from p1, each along its own tangent,
    // which follows the curve closer than the chord would. For s = 25 above, that is 15 past p0 at
    // weight 0.25 and 5 before p1 at weight 0.75.
    const float_point base = plus(times(plus(p0, times(t0, s - L[i0])), 1.0f - w),
                                  times(plus(p1, times(t1, s - L[i1])), w));
    if (curve_mode == 1) {
        out = {base.x + y * baseline_sin, base.y + y * baseline_cos};
        return;
    }
    // The direction d turns the offset from reference, and y goes along the normal (-d.y, d.x).
    // With d = (1, 0) the result is base + (dx, y + dy); with d = (0, 1) it is base + (-y - dy,
    // dx).
    const float_point d = plus(times(t0, 1.0f - w), times(t1, w));
    const float dx = in.x - reference.x, dy = in.y - reference.y;
    out = {base.x - y * d.y + (d.x * dx - d.y * dy), base.y + y * d.x + (d.y * dx + d.x * dy)};
}

// Returns the new anchor's number, or -1 when nothing was added. A press on an existing handle is
// refused, one close to the curve splits the segment there, and any other extends the curve from
// its last anchor.
int32_t DTCurveTransformation::add_curve_point(Point p) {
    if (hit_test(p) >= 0) return -1;
    const int32_t n = segment_count();
    if (static_cast<int32_t>(template_curve.segments.count) != n) return -1;
    const float_point at{static_cast<float>(p.h), static_cast<float>(p.v)};
    int32_t best_piece = -1;
    float best = kSplitReach, best_s = 0.0f;
    if (const curve_polyline* poly = polyline) {
        for (uint32_t i = 0; i + 1 < poly->points.count; ++i) {
            const float_point d = minus(at, poly->points[i]), t = poly->tangents[i];
            // The press is measured against the piece's tangent: along is the distance down the
            // piece, across the distance from it. The press must fall within the piece's length,
            // and the nearest piece wins because best shrinks with each hit.
            const float along = t.x * d.x + t.y * d.y;
            const float across = std::fabs(t.y * d.x - t.x * d.y);
            if (across < best && along >= 0.0f && poly->lengths[i] + along <= poly->lengths[i + 1]) {
                best = across;
                best_piece = static_cast<int32_t>(i);
                best_s = poly->lengths[i] + along;
            }
        }
    }
    if (best_piece >= 0) {
        int32_t s = 0;
        // A segment's last_polyline_index is the polyline point where it ends, so piece i belongs
        // to the first segment whose index is greater than i: with ends at 8 and 15, piece 8 is in
        // the second segment.
        while (s < n && working_curve.segments[static_cast<uint32_t>(s)].last_polyline_index <= best_piece)
            ++s;
        if (s == n) return -1;
        const curve_segment old = working_curve.segments[static_cast<uint32_t>(s)];
        const float_point p0 =
            s == 0 ? working_curve.start : working_curve.segments[static_cast<uint32_t>(s - 1)].end;
        const float la = polyline->lengths[static_cast<uint32_t>(
            s == 0 ? 0 : working_curve.segments[static_cast<uint32_t>(s - 1)].last_polyline_index)];
        const float lb = polyline->lengths[static_cast<uint32_t>(old.last_polyline_index)];
        // The share of arc length stands in for the curve parameter: a segment from 100 to 300
        // pressed at 150 gives t = 0.25. The new anchor may therefore lie a little away from the
        // press, but it is on the curve. A segment of no length is split in the middle.
        float t = lb > la ? (best_s - la) / (lb - la) : 0.5f;
        t = std::clamp(t, 0.0f, 1.0f);
        // De Casteljau's construction: l1, l2, m are the first part and r1, r2, old.end the
        // second, and together they trace the same curve as before. The first part is inserted
        // ahead of the old segment, which keeps its end and kind and needs new controls alone.
        const float_point l1 = lerp(p0, old.control1, t), h = lerp(old.control1, old.control2, t);
        const float_point r2 = lerp(old.control2, old.end, t), l2 = lerp(l1, h, t), r1 = lerp(h, r2, t);
        const float_point m = lerp(l2, r1, t);
        const curve_segment added{l1, l2, m, 0, 1};
        const auto at_s = static_cast<uint32_t>(s);
        if (!working_curve.segments.array_insert_at(at_s, added)) return -1;
        // Both curves take the split, or neither does.
        if (!template_curve.segments.array_insert_at(at_s, added)) {
            working_curve.segments.array_remove_range(at_s, 1);
            return -1;
        }
        working_curve.segments[at_s + 1].control1 = r1;
        working_curve.segments[at_s + 1].control2 = r2;
        // These are the five points that changed: l1, l2, m, r1 and r2. The old end, 3s + 6,
        // already matches. Syncing has to wait until both curves have the new segment, because it
        // does nothing while the counts differ.
        for (int32_t k = 3 * s + 1; k <= 3 * s + 5; ++k)
            sync_template_point(k);
        rebuild_polyline();
        return s + 1;
    }
    curve_segment added{{}, {}, at, 0, 1};
    if (n == 0) {
        const float_point a = working_curve.start;
        // Controls at one and two thirds of the way make the first segment a straight, evenly
        // paced line.
        added.control1 = plus(times(a, 0.6666667f), times(at, 0.33333334f));
        added.control2 = plus(times(a, 0.33333334f), times(at, 0.6666667f));
    } else {
        const curve_segment& last = working_curve.segments[static_cast<uint32_t>(n - 1)];
        // The reflection of the last control through the last anchor continues the curve smoothly.
        added.control1 = minus(times(last.end, 2.0f), last.control2);
        // With the last anchor at (200, 0), its incoming control at (130, -70) and a press at
        // (300, 0), control1 becomes (270, 70) and control2 the midpoint (285, 35).
        added.control2 = times(plus(added.control1, at), 0.5f);
    }
    if (!working_curve.segments.array_append(added)) return -1;
    if (!template_curve.segments.array_append(added)) {
        working_curve.segments.array_remove_range(static_cast<uint32_t>(n), 1);
        return -1;
    }
    for (int32_t k = 3 * n + 1; k <= 3 * n + 3; ++k)
        sync_template_point(k);
    rebuild_polyline();
    return n + 1;
}

// Applies a dragged handle to the curve; false means nothing was moved. Ids up to n are anchors.
// Higher ids are controls of the selected anchor, and which control is meant depends on the
// selection, so that must be the one the handles were made for.
bool DTCurveTransformation::handle_moved(int32_t id, Point p, bool mirror, bool toggle) {
    const int32_t n = segment_count();
    const int32_t m = selected_anchor;
    if (static_cast<int32_t>(template_curve.segments.count) != n || n == 0) return false;
    const float_point to{static_cast<float>(p.h), static_cast<float>(p.v)};
    if (id > n) {
        // A control handle exists only while its anchor is selected.
        if (m < 0 || m > n) return false;
        int32_t moved = 0;
        if (m == 0) {
            moved = 1;
        } else if (m == n) {
            moved = 3 * n - 1;
        } else {
            const bool incoming = id - n == 1;
            moved = incoming ? 3 * m - 1 : 3 * m + 1;
            const int32_t opposite = incoming ? 3 * m + 1 : 3 * m - 1;
            curve_segment& in = working_curve.segments[static_cast<uint32_t>(m - 1)];
            if (toggle) {
                // Switches between 1 and 2, any value other than 1 becoming 1. It comes before the
                // test below, so a control toggled to kind 1 lines up its partner in the same
                // move.
                in.kind = in.kind == 1 ? 2 : 1;
                template_curve.segments[static_cast<uint32_t>(m - 1)].kind = in.kind;
            }
            if (in.kind == 1) {
                const float_point a = in.end, d = minus(to, a);
                // The partner is put on the far side of the anchor, at the same distance when
                // mirror is set and otherwise at its own old distance. With the anchor at (0, 0),
                // the partner at (-10, 0) and the control dragged to (0, 5), it goes to (0, -10)
                // without mirror and (0, -5) with it. A control dropped on the anchor gives no
                // direction, so without mirror the partner stays.
                float_point* other = working_point(opposite);
                const float dl = length_of(d);
                if (mirror) {
                    *other = minus(a, d);
                } else if (dl > 1e-10f) {
                    *other = minus(a, times(d, length_of(minus(*other, a)) / dl));
                }
                sync_template_point(opposite);
            }
        }
        *working_point(moved) = to;
        sync_template_point(moved);
    } else if (id >= 0) {
        if (id == 0 && move_whole) {
            // The shape is unchanged, so the template is not touched and the polyline is shifted,
            // not rebuilt.
            move_curve_to(to);
            return true;
        }
        float_point* anchor = working_point(3 * id);
        const float_point d = minus(to, *anchor);
        *anchor = to;
        // The anchor is synced before its controls move: for the start, sync_template_point
        // measures from the first control, which must still be in its old place.
        sync_template_point(3 * id);
        // The anchor carries its controls along.
        for (const int32_t k : {id >= 1 ? 3 * id - 1 : -1, id < n ? 3 * id + 1 : -1}) {
            if (k < 0) continue;
            float_point* q = working_point(k);
            *q = plus(*q, d);
            sync_template_point(k);
        }
    } else {
        return false;
    }
    rebuild_polyline();
    return true;
}

// Draws the curve, then the lines to the selected anchor's controls, then the squares so that they
// lie on top. Mode 0 has no curve to show. What is drawn here must stay within
// curve_handle_bounds.
bool DTCurveTransformation::draw_curve_handles(CPixmap& target, const LongRect& clip, const float_affine& view,
                                               overlay_line_painter& lines) const {
    if (curve_mode == 0) return true;
    const auto on_view = [&](float_point q) { return apply_float_affine(view, q); };
    const auto line = [&](float_point a, float_point b) {
        a = on_view(a);
        b = on_view(b);
        lines.Line(target, clip, a.x, a.y, b.x, b.y, 65536.0f, handle_line_color);
    };
    if (const curve_polyline* poly = polyline) {
        for (uint32_t i = 0; i + 1 < poly->points.count; ++i)
            line(poly->points[i], poly->points[i + 1]);
    }
    const int32_t n = segment_count();
    const int32_t m = selected_anchor;
    const auto seg = [&](int32_t i) -> const curve_segment& { return working_curve.segments[static_cast<uint32_t>(i)]; };
    const auto anchor = [&](int32_t k) { return k == 0 ? working_curve.start : seg(k - 1).end; };
    if (m >= 0 && m <= n) {
        if (m >= 1) line(seg(m - 1).control2, anchor(m));
        if (m < n) line(anchor(m), seg(m).control1);
    }
    const float s = float_affine_scale(view);
    // Square sizes are divided by s, so a scale that is zero, negative, NaN or infinite ends the
    // drawing with the lines alone.
    if (!(s > 0.0f) || !std::isfinite(s)) return true;
    const auto square = [&](float_point q, float half) {
        const float_rect r{q.x - half, q.y - half, q.x + half, q.y + half};
        float_point c[4];
        float_rect_corners(r, c);
        fill_float_quad(scan_converter, r, c[0], c[1], c[2], c[3], handle_square_color, 1.0f, 0, view, target, clip);
    };
    // Sizes are half sides in picture units: at scale 2 an anchor's half side is 1, which is 2
    // pixels on the view, and a control's is half that. The loop covers the anchors that begin a
    // segment; the last anchor follows it, which also covers a curve without segments.
    for (int32_t k = 0; k < n; ++k) {
        square(anchor(k), 2.0f / s);
        if (k == m) square(seg(k).control1, 1.0f / s);
        if (k + 1 == m) square(seg(k).control2, 1.0f / s);
    }
    square(anchor(n), 2.0f / s);
    return true;
}

// Gives the area, in picture units, taken up by what draw_curve_handles draws at this scale; it is
// empty in mode 0 or for a scale not above zero.
void DTCurveTransformation::curve_handle_bounds(float_rect& out, float view_scale) const {
    out = empty_float_rect;
    if (curve_mode == 0 || !(view_scale > 0.0f)) return;
    if (const curve_polyline* poly = polyline) {
        for (uint32_t i = 0; i < poly->points.count; ++i)
            add_to(out, poly->points[i]);
    }
    const int32_t n = segment_count();
    const int32_t m = selected_anchor;
    const auto seg = [&](int32_t i) -> const curve_segment& { return working_curve.segments[static_cast<uint32_t>(i)]; };
    const auto anchor = [&](int32_t k) { return k == 0 ? working_curve.start : seg(k - 1).end; };
    if (m >= 0 && m <= n) {
        add_to(out, anchor(m));
        if (m >= 1) add_to(out, seg(m - 1).control2);
        if (m < n) add_to(out, seg(m).control1);
    }
    const float pixel = 1.0f / view_scale;
    // A negative inset widens the rectangle, leaving one pixel around the lines. The squares are
    // added afterwards with their own sizes.
    inset_float_rect(out, -pixel, -pixel);
    const auto square = [&](float_point q, float half) {
        union_float_rect(out, float_rect{q.x - half, q.y - half, q.x + half, q.y + half});
    };
    for (int32_t k = 0; k <= n; ++k)
        square(anchor(k), 2.0f * pixel);
    if (m >= 1 && m <= n) square(seg(m - 1).control2, pixel);
    if (m >= 0 && m < n) square(seg(m).control1, pixel);
}

// A cubic lies within the hull of its start, controls and end, so these bounds hold the curve
// without using the polyline, and they do not depend on the view's scale.
void DTCurveTransformation::curve_control_bounds(float_rect& out) const {
    out = empty_float_rect;
    if (curve_mode == 0) return;
    add_to(out, working_curve.start);
    for (uint32_t i = 0; i < working_curve.segments.count; ++i) {
        const curve_segment& s = working_curve.segments[i];
        for (const float_point& q : {s.control1, s.control2, s.end})
            add_to(out, q);
    }
    inset_float_rect(out, -10.0f, -10.0f);
}

bool DTCurveTransformation::copy_curve_from(const DTCurveTransformation& other) {
    if (&other == this) return true;
    rotation = other.rotation;
    template_curve.start = other.template_curve.start;
    // When the segments cannot be stored the old template segments stay.
    template_curve.segments.array_assign(other.template_curve.segments);
    rebuild_from_template();
    // The template does not hold the other curve's shift, so it is applied after the rebuild,
    // which would otherwise discard it. This curve keeps a polyline of its own.
    move_curve_to(other.working_curve.start);
    selected_anchor = other.selected_anchor;
    curve_mode = other.curve_mode;
    user_flag = other.user_flag;
    owner = other.owner;
    start_fraction = other.start_fraction;
    baseline_sin = other.baseline_sin;
    baseline_cos = other.baseline_cos;
    // The handles follow the selection taken over, not this curve's old one.
    rebuild_handles();
    return true;
}

// Twelve bytes for the count, rotation and start fraction, then 28 for each segment: six floats
// and the kind. One segment makes 40.
int32_t DTCurveTransformation::curve_stream_size() const {
    return 12 + 28 * static_cast<int32_t>(template_curve.segments.count);
}

// Writes points as offsets from the template start, which is itself not stored, nor are the shift,
// mode and baseline angle. The field order must match read_curve and the size curve_stream_size.
void DTCurveTransformation::write_curve(uint8_t*& pos) const {
    put_u32(pos, template_curve.segments.count);
    put_f32(pos, rotation);
    put_f32(pos, start_fraction);
    const float_point o = template_curve.start;
    for (uint32_t i = 0; i < template_curve.segments.count; ++i) {
        const curve_segment& s = template_curve.segments[i];
        for (const float_point& q : {s.control1, s.control2, s.end}) {
            put_f32(pos, q.x - o.x);
            put_f32(pos, q.y - o.y);
        }
        put_u32(pos, static_cast<uint32_t>(s.kind));
    }
}

// Reads into locals first: on failure pos and the curve stay as they were. The count and kinds are
// read high byte first even when the floats are native. After success the curve starts at (0, 0),
// so the caller has to place it.
bool DTCurveTransformation::read_curve(const uint8_t*& pos, const uint8_t* end, bool native_floats) {
    if (end - pos < 12) return false;
    const uint8_t* p = pos;
    const uint32_t n = get_u32(p);
    // The count comes from outside: it must fit the bytes that are there before anything is kept.
    if (static_cast<uint64_t>(end - p - 8) < uint64_t{n} * 28) return false;
    const float r = get_f32(p, native_floats);
    const float fraction = get_f32(p, native_floats);
    growable_array<curve_segment> segments;
    // Room for all segments is reserved up front, so the appends below need no storage of their
    // own.
    if (!segments.array_set_capacity(n)) return false;
    for (uint32_t i = 0; i < n; ++i) {
        curve_segment s{};
        for (float_point* q : {&s.control1, &s.control2, &s.end}) {
            q->x = get_f32(p, native_floats);
            q->y = get_f32(p, native_floats);
        }
        s.kind = static_cast<int32_t>(get_u32(p));
        segments.array_append(s);
    }
    if (!template_curve.segments.array_assign(segments)) return false;
    template_curve.start = {0.0f, 0.0f};
    rotation = r;
    start_fraction = fraction;
    pos = p;
    rebuild_from_template();
    return true;
}
