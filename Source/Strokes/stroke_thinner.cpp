/*
 * Thins a stroke between thinner_begin or thinner_add and the replaceable sink. g_thinner keeps
 * the last point handed on and both ends of one held-back run; a new point either extends that run
 * or closes it and sends its newest point on. A held run leaves only when a point breaks it or a
 * flush comes, so a stroke's end needs thinner_flush.
 */
#include "Strokes/stroke_thinner.h"

#include <algorithm>
#include <cmath>

#include "Brushes/brush_variant.h"
#include "Strokes/stroke_driver.h"

namespace {
constexpr double kMaxTurn = 0.031847; // radians
constexpr double kMinRadius = 25.0, kMaxRadius = 100.0;
constexpr float kLowFactor = 0.98f, kHighFactor = 1.02f;

stroke_thinner g_thinner{};
stroke_point_sink g_sink{stroke_start_point, stroke_add_point};

// The driver works on the point in place; the thinner keeps its own copy.
void hand_on(const BrushSavePnt& p) {
    BrushSavePnt copy = p;
    g_sink.add(&copy);
}

// The turn at b may be about 1.8 degrees at most, and the step from b to n no longer than the
// clamped radius times the square root of boost. A radius of 10 counts as 25, so a boost of 4
// allows 50 pixels.
bool is_straight_continuation(const BrushSavePnt& a, const BrushSavePnt& b, const BrushSavePnt& n) {
    const double ux = (b.x - a.x) / 65536.0, uy = (b.y - a.y) / 65536.0;
    const double vx = (n.x - b.x) / 65536.0, vy = (n.y - b.y) / 65536.0;
    const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (std::fabs(turn) > kMaxTurn) return false;
    const double r = std::clamp(static_cast<double>(current_variant.radius), kMinRadius, kMaxRadius);
    return vx * vx + vy * vy <= r * r * current_variant.boost;
}

// A reference of 32768 accepts 32113 to 33423; a reference of 0 accepts only 0.
bool within_two_percent(int32_t reference, int32_t value) {
    const float r = static_cast<float>(reference), v = static_cast<float>(value);
    return kLowFactor * r <= v && v <= kHighFactor * r;
}

bool pen_data_matches(const BrushSavePnt& reference, const BrushSavePnt& p) {
    return within_two_percent(reference.pressure, p.pressure) && within_two_percent(reference.tilt, p.tilt) &&
           within_two_percent(reference.bearing, p.bearing) && within_two_percent(reference.wheel, p.wheel) &&
           within_two_percent(reference.rotation, p.rotation);
}

void start_run(const BrushSavePnt& n) {
    g_thinner.run_start = g_thinner.run_end = n;
    g_thinner.pending = 1;
}

void thinner_merge_add(const BrushSavePnt& n) {
    stroke_thinner& t = g_thinner;
    if (!t.pending) {
        // One point gives no direction yet, so pen data alone decides whether n is held.
        if (pen_data_matches(t.anchor, n)) {
            start_run(n);
        } else {
            t.anchor = n;
            hand_on(n);
        }
        return;
    }
    // Testing from run_start too bounds the run's length and keeps small turns from adding up to a
    // curve.
    if (is_straight_continuation(t.anchor, t.run_start, n) &&
        is_straight_continuation(t.anchor, t.run_end, n) && pen_data_matches(t.anchor, n)) {
        t.run_end = n;
        return;
    }
    // The run ends at its newest point; n begins the next run whatever its pen data.
    t.anchor = t.run_end;
    hand_on(t.run_end);
    start_run(n);
}
} // namespace

stroke_thinner& get_stroke_thinner() {
    return g_thinner;
}

void thinner_begin(const BrushSavePnt& p) {
    // The previous stroke's held point must reach the sink before the new stroke starts.
    thinner_flush();
    BrushSavePnt copy = p;
    g_sink.start(&copy);
    g_thinner.pending = 0;
    g_thinner.anchor = p;
    g_thinner.merging = 1;
}

void thinner_flush() {
    if (!g_thinner.pending) return;
    g_thinner.anchor = g_thinner.run_end;
    g_thinner.pending = 0;
    hand_on(g_thinner.run_end);
}

void thinner_drop_pending() {
    g_thinner.pending = 0;
}

void thinner_add(const BrushSavePnt& p) {
    if (g_thinner.merging)
        thinner_merge_add(p);
    else
        hand_on(p);
}

stroke_point_sink set_stroke_thinner_sink(const stroke_point_sink* sink) {
    const stroke_point_sink previous = g_sink;
    g_sink = sink ? *sink : stroke_point_sink{stroke_start_point, stroke_add_point};
    return previous;
}
