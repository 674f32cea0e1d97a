#include "DrawKit/stroker.h"

#include <cmath>
#include <numbers>

#include "DrawKit/bezier_flattener.h"
#include "DrawKit/fixed_geometry.h"
#include "DrawKit/fixed_product.h"
#include "DrawKit/float_rounding.h"
#include "DrawKit/scan_converter.h"
#include "DrawKit/shape.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int32_t kQuarterPixel = 0x4000;
// Points of a rounded join or cap per full turn.
constexpr double kFewestArcSteps = 8;
constexpr double kMostArcSteps = 100;

FixedPoint plus(const FixedPoint& a, const FixedPoint& b) {
    return {wrap_add32(a.h, b.h), wrap_add32(a.v, b.v)};
}

FixedPoint minus(const FixedPoint& a, const FixedPoint& b) {
    return {wrap_sub32(a.h, b.h), wrap_sub32(a.v, b.v)};
}

FixedPoint negated(const FixedPoint& a) {
    return {wrap_sub32(0, a.h), wrap_sub32(0, a.v)};
}

double pixels(int32_t v) {
    return v / 65536.0;
}

// Counts of points only need to tell none, one and more: they stop at the top of their 16 bits, where
// wrapping would make a long outline start afresh in its middle.
void count_up(int16_t& n) {
    if (n < INT16_MAX) ++n;
}

} // namespace

CStroker::CStroker(CScanConverterBase* scan, CBezierFlattener* curve_flattener, CShape* stroked,
                   const FixedMatrix& matrix, const LongRect& area)
    : converter(scan), flattener(curve_flattener), shape(stroked), transform(matrix), target(area) {}

void CStroker::Stroke() {
    half_width = pixels(shape->stroke_width / 2);
    // 2 pi sqrt(w) points per turn: finer arcs for wider lines. A width that is not positive gives the
    // fewest.
    double steps = std::trunc(kTwoPi / std::sqrt(1 / half_width));
    if (steps >= kMostArcSteps) steps = kMostArcSteps;
    if (!(steps > kFewestArcSteps)) steps = kFewestArcSteps;
    arc_step = kTwoPi / steps;
    StrokeShape(shape);
}

void CStroker::StrokeShape(CShape* path) {
    FixedMatrix m = transform;
    m.Translate({wrap_sub32(0, int32_t(uint32_t(target.left) << 16)),
                 wrap_sub32(0, int32_t(uint32_t(target.top) << 16))});
    point_count = 1;
    left.count = 0;
    right.count = 0;
    walking = path;
    start_cut = 0;
    first_end_cut = 0;
    closing_join = false;

    if (path->elements && path->count > 0) {
        const PathElement* elements = path->elements;
        FixedPoint anchor, c1, c2;
        m.TransformPoint(elements[0].anchor, anchor);
        const FixedPoint first = anchor;
        current = anchor;
        // A closed path that never leaves its first point has no second point to come back to.
        second_point = anchor;
        for (int16_t i = 0; i < path->count; ++i) {
            const PathElement& e = elements[i];
            m.TransformPoint(e.c1, c1);
            m.TransformPoint(e.c2, c2);
            // The segment after the last element ends at the first anchor, as the closing element does.
            FixedPoint next = first;
            if (i + 1 < path->count) m.TransformPoint(elements[i + 1].anchor, next);
            if (segment_kind(e) == kSegmentCubic) {
                flattener->Flatten(anchor, c1, c2, next, kQuarterPixel);
                int16_t n = 0;
                FixedPoint* points = nullptr;
                flattener->GetPoints(n, points);
                for (int16_t k = 1; k < n; ++k)
                    AddPoint(points[k]);
            }
            anchor = next;
        }
        if (path->flags & kShapeOpen) {
            if (point_count > 1) EndCap();
        } else {
            closing_join = true;
            AddPoint(second_point);
            closing_join = false;
            EmitLeft(left.first);
            EmitRight(right.first);
        }
    }
    for (CShape* child = path->FirstChild(); child; child = path->NextChild(child))
        StrokeShape(child);
}

void CStroker::MeasureSegment(const FixedPoint& from, const FixedPoint& to) {
    segment.vector = minus(to, from);
    segment.length = fixed_hypot(segment.vector.h, segment.vector.v);
    const double scale = half_width / pixels(segment.length);
    segment.offset = {round_to_int32(segment.vector.h * scale), round_to_int32(segment.vector.v * scale)};
    segment.normal = {segment.offset.v, wrap_sub32(0, segment.offset.h)};
}

void CStroker::AddPoint(const FixedPoint& point) {
    if (point == current) return;
    previous = current;
    current = point;
    count_up(point_count);
    previous_segment = segment;
    MeasureSegment(previous, current);
    const uint8_t styles = shape->line_styles;
    const bool rounded = cap_style(styles) == kCapRound || join_style(styles) == kJoinRound;
    const auto take_angle = [this] {
        segment.angle = std::atan2(double(segment.vector.v), double(segment.vector.h));
    };

    if (point_count == 2) {
        if (rounded) take_angle();
        if (walking->flags & kShapeOpen) {
            StartCap();
        } else {
            // The first corner is joined when the path comes round to it again.
            second_point = point;
        }
        return;
    }
    const FixedPoint& pv = previous_segment.vector;
    const FixedPoint& v = segment.vector;
    const double cross = pixels(pv.h) * pixels(v.v) - pixels(pv.v) * pixels(v.h);
    if (rounded && cross != 0) take_angle();
    Join(cross);
}

void CStroker::StartCap() {
    FixedPoint s = previous;
    const FixedPoint& n = segment.normal;
    const uint8_t cap = cap_style(shape->line_styles);
    if (cap == kCapSquare) s = minus(s, segment.offset);
    EmitLeft(plus(s, n));
    if (cap == kCapRound) {
        // Half a turn around the back of the start, from the left side to the right.
        previous_segment.angle = segment.angle + kPi;
        previous_segment.normal = negated(n);
        ArcRight();
    } else {
        EmitRight(plus(s, n));
        EmitRight(minus(s, n));
    }
}

void CStroker::Join(double cross) {
    const FixedPoint& v_point = previous;
    const FixedPoint& n = segment.normal;
    const FixedPoint& np = previous_segment.normal;
    const bool first_join = point_count == 3;
    if (cross == 0) {
        // Straight on, or back along itself.
        EmitRight(minus(v_point, n));
        EmitLeft(plus(v_point, n));
        start_cut = 0;
        if (first_join) first_end_cut = 0;
        return;
    }
    const FixedPoint& pv = previous_segment.vector;
    const FixedPoint& v = segment.vector;
    const FixedPoint& po = previous_segment.offset;
    const double dot = pixels(pv.h) * pixels(v.h) + pixels(pv.v) * pixels(v.v);
    const double t = (dot - pixels(previous_segment.length) * pixels(segment.length)) / cross;
    // V + F and V - F are where the two segments' offset lines meet on the right and on the left.
    const FixedPoint f{round_to_int32(t * po.h - po.v), round_to_int32(t * po.v + po.h)};
    const bool outer_left = t <= 0;
    const uint8_t join = join_style(shape->line_styles);
    // The inner sides meet |t| half widths along both segments. When that is more than either has left,
    // their meeting point lies beyond a segment's far end and would cut into the stroke: the inner side
    // then turns about the corner, and the nonzero fill of the overlapping pieces gives their union.
    const double reach = std::fabs(t) * half_width;
    const double current_room = pixels(segment.length) - (closing_join ? first_end_cut : 0);
    const bool inner_meet = reach <= pixels(previous_segment.length) - start_cut && reach <= current_room;
    start_cut = inner_meet ? reach : 0;
    if (first_join) first_end_cut = start_cut;
    const auto inner = [&] {
        if (!inner_meet)
            PivotInner(!outer_left);
        else if (outer_left)
            EmitRight(plus(v_point, f));
        else
            EmitLeft(minus(v_point, f));
    };

    if (join == kJoinRound) {
        inner();
        if (outer_left)
            ArcLeft();
        else
            ArcRight();
        return;
    }
    // The miter's length in half widths, against the limit.
    const bool miter =
        join != kJoinBevel && round_to_int32(std::sqrt(t * t + 1) * 65536.0) <= shape->miter_limit;
    if (miter) {
        if (outer_left) {
            EmitLeft(minus(v_point, f));
        } else {
            EmitRight(plus(v_point, f));
        }
        inner();
    } else if (outer_left) {
        EmitLeft(plus(v_point, np));
        EmitLeft(plus(v_point, n));
        inner();
    } else {
        EmitRight(minus(v_point, np));
        EmitRight(minus(v_point, n));
        inner();
    }
}

void CStroker::PivotInner(bool inner_left) {
    const FixedPoint& v_point = previous;
    if (inner_left) {
        EmitLeft(plus(v_point, previous_segment.normal));
        EmitLeft(v_point);
        EmitLeft(plus(v_point, segment.normal));
    } else {
        EmitRight(minus(v_point, previous_segment.normal));
        EmitRight(v_point);
        EmitRight(minus(v_point, segment.normal));
    }
}

void CStroker::EndCap() {
    const uint8_t cap = cap_style(shape->line_styles);
    FixedPoint e = current;
    const FixedPoint n = segment.normal;
    if (cap != kCapRound) {
        if (cap == kCapSquare) e = plus(e, segment.offset);
        EmitLeft(plus(e, n));
        EmitLeft(minus(e, n));
        EmitRight(minus(e, n));
        return;
    }
    EmitLeft(plus(e, n));
    // Half a turn around the end, from the right side to the left: the arc turns from the segment's
    // direction as if the path came back along itself.
    previous_segment.angle = segment.angle;
    segment.angle -= kPi;
    previous_segment.offset = segment.offset;
    segment.offset = negated(segment.offset);
    previous_segment.normal = n;
    segment.normal = negated(n);
    previous = e;
    ArcRight();
}

void CStroker::EmitLeft(const FixedPoint& point) {
    if (left.count == 0) {
        left.first = point;
    } else {
        static_cast<void>(converter->AddLine(left.last.h, left.last.v, point.h, point.v));
    }
    left.last = point;
    count_up(left.count);
}

void CStroker::EmitRight(const FixedPoint& point) {
    if (right.count == 0) {
        right.first = point;
    } else {
        static_cast<void>(converter->AddLine(point.h, point.v, right.last.h, right.last.v));
    }
    right.last = point;
    count_up(right.count);
}

void CStroker::ArcRight() {
    const FixedPoint& v_point = previous;
    const double a = segment.angle;
    EmitRight(minus(v_point, previous_segment.normal));
    double b = previous_segment.angle - kTwoPi;
    while (b < a)
        b += kTwoPi;
    int32_t k = int32_t((b - a) / arc_step + 0.5);
    if (k < 1) k = 1;
    const double delta = (b - a) / k;
    double theta = b + kPi / 2 - delta;
    const double radius = half_width * 65536.0;
    for (int32_t i = 1; i < k; ++i) {
        EmitRight(plus(v_point,
                       {round_to_int32(radius * std::cos(theta)), round_to_int32(radius * std::sin(theta))}));
        theta -= delta;
    }
    EmitRight(minus(v_point, segment.normal));
}

void CStroker::ArcLeft() {
    const FixedPoint& v_point = previous;
    const double a = segment.angle;
    EmitLeft(plus(v_point, previous_segment.normal));
    double b = previous_segment.angle + kTwoPi;
    while (b > a)
        b -= kTwoPi;
    int32_t k = int32_t((a - b) / arc_step + 0.5);
    if (k < 1) k = 1;
    const double delta = (a - b) / k;
    double theta = b - kPi / 2 + delta;
    const double radius = half_width * 65536.0;
    for (int32_t i = 1; i < k; ++i) {
        EmitLeft(plus(v_point,
                      {round_to_int32(radius * std::cos(theta)), round_to_int32(radius * std::sin(theta))}));
        theta += delta;
    }
    EmitLeft(plus(v_point, segment.normal));
}
