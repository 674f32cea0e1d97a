/*
 * Turns queued tablet samples into picture points for the thinner and the stroke driver, keeping
 * the tracking state in the global stroke_input. start_brush_stroke settles the target layer, runs
 * the checks that can refuse the click and begins the stroke; continue_brush_stroke drains the
 * queue through take_sample; end_brush_stroke drains the rest, adds the last point and finishes.
 * Samples stay in window coordinates in a four-slot ring for damping and curve fitting, and go
 * through to_picture before axis and path snapping. The calls must come in that order, and
 * driver_stroke_open pairs the begin of a driver stroke with its finish.
 */
#include "Strokes/stroke_input.h"

#include <cmath>
#include <cstdint>

#include "AppShell/stroke_flags.h"
#include "Base/current_document.h"
#include "BrushControls/brush_controls_state.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_plugins.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_swap.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_mouse_tracking.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Daubery/daubery.h"
#include "PlugIns/plugin_layer_messages.h"
#include "Selections/channel_entry.h"
#include "Shapes/curve_math.h"
#include "Shapes/float_geometry.h"
#include "Strokes/fixed_range.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/path_alignment.h"
#include "Strokes/stroke_commands.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_playback_commands.h"
#include "Strokes/stroke_thinner.h"
#include "Strokes/stroke_update.h"
#include "Strokes/straight_line.h"
#include "Strokes/tablet_input.h"
#include "WetMedia/wet_layer_creation.h"

stroke_input_state stroke_input{};

namespace {

constexpr int32_t kOne = 0x10000;
constexpr Fixed kMostDamping = 0xF800; // a damping of 1.0 or more would never let the pen move
constexpr int16_t kCloneMethodCategory = 5;
constexpr int16_t kErrorPluginBrushOnMask = 588;
constexpr uint32_t kTransparentPixel = 0xFF000000;
constexpr double kPi = 3.14159265358979323846;
constexpr double kAxisDistanceSquared = 100.0; // 10 window pixels

bool shift_alone(uint16_t modifiers) {
    return (modifiers & 0x0B00) == 0x0200;
}

bool shift_and_option(uint16_t modifiers) {
    return (modifiers & 0x1B00) == 0x0A00;
}

int16_t ring_slot(int32_t i) {
    return int16_t(i & 3);
}

// The cursor names the slot to be written next, so the newest sample is one behind it. Adding 3
// and masking equals stepping back by 1: cursor 0 gives slot 3.
BrushSavePnt& newest_sample() {
    return stroke_input.recent_points[ring_slot(stroke_input.ring_cursor + 3)];
}

void make_window_port() {
    canvas* c = current_canvas;
    if (c && c->window) set_port(static_cast<layer_window*>(c->window));
}

// Screen 16.16 to window 16.16: the local position of the screen origin, in the current port.
void screen_to_window(int32_t* x, int32_t* y) {
    // The document window's port must be current, so callers run make_window_port first. With the
    // window's origin at screen (100, 50), the screen origin is local (-100, -50), and a screen x
    // of 120 becomes 20. The sums are unsigned so that they wrap instead of overflowing.
    Point origin{0, 0};
    global_to_local(&origin);
    *x = int32_t(uint32_t(*x) + (uint32_t(int32_t(origin.h)) << 16));
    *y = int32_t(uint32_t(*y) + (uint32_t(int32_t(origin.v)) << 16));
}

// The next tablet sample in window coordinates; false when none is queued or the pen is up.
bool read_window_sample(BrushSavePnt* s) {
    BrushSavePnt r{};
    if (!read_tablet_point(&r.x, &r.y, &r.pressure, &r.time, &r.tilt, &r.bearing, &r.wheel, &r.rotation))
        return false;
    screen_to_window(&r.x, &r.y);
    *s = r;
    return true;
}

BrushSavePnt to_picture(const BrushSavePnt& window) {
    BrushSavePnt p = window;
    const FixedPoint f = map_window_to_picture_fixed(current_canvas, FixedPoint{window.x, window.y});
    p.x = f.h;
    p.y = f.v;
    return p;
}

Fixed damping_factor() {
    const float d = current_variant.damping;
    if (!(d < 1.0f)) return kMostDamping; // also a value that is not a number
    if (d <= 0.0f) return 0;
    return Fixed(d * 65536.0f + 0.5f);
}

// Whether the point follows a shape's path: the toggle, or shift and option held with a brush that
// neither samples a clone nor paints the selection (then the toggle shows it).
bool aligned_for(const event_record* event) {
    if (align_to_path_on()) return true;
    if (!event) return false;
    const bool aligned = shift_and_option(event->modifiers) && !current_variant.clone_sample &&
                         get_brush_method() != kCloneMethodCategory;
    set_element_state(kElementToggleAlignToPath, aligned, false);
    return aligned;
}

void begin_driver_stroke(const BrushSavePnt& p) {
    thinner_begin(p);
    stroke_input.driver_stroke_open = 1;
}

// A pending restart makes this point the first of a new stroke, so the gap since the previous
// point is not painted across.
void hand_on(const BrushSavePnt& p) {
    if (stroke_input.restart_pending) {
        begin_driver_stroke(p);
        stroke_input.restart_pending = 0;
    } else {
        thinner_add(p);
    }
}

// A continuation point: snapped to the path when aligned (and dropped when it lies off it), else the
// stroke lets go of its path; then handed on.
void align_and_hand_on(BrushSavePnt p, bool aligned) {
    if (aligned) {
        if (!snap_point_to_path(&p, &stroke_input.restart_pending)) return;
    } else {
        clear_path_state();
    }
    hand_on(p);
}

// Measured in window pixels, so the distance the hand must travel does not depend on the zoom. The
// comparison is strict: 6 across and 8 down gives exactly 100 and is not yet far enough.
bool far_enough_for_axis(const FixedPoint& origin, const BrushSavePnt& p) {
    const FixedPoint a = map_picture_to_window_fixed(current_canvas, origin);
    const FixedPoint b = map_picture_to_window_fixed(current_canvas, FixedPoint{p.x, p.y});
    const double dx = (double(b.h) - double(a.h)) / 65536.0, dy = (double(b.v) - double(a.v)) / 65536.0;
    return dx * dx + dy * dy > kAxisDistanceSquared;
}

// Drops the point perpendicularly onto the line through the origin at angle a. Picture y grows
// downwards while the angle has y up, hence the flipped signs for y. From (10, 10) at 45 degrees,
// (14, 7) has dx 4, dy 3, s about 4.95 and lands on (13.5, 6.5).
void project_on_stroke_axis(const FixedPoint& origin, BrushSavePnt* p, double a) {
    const double dx = (double(p->x) - double(origin.h)) / 65536.0;
    const double dy = (double(origin.v) - double(p->y)) / 65536.0;
    const double s = dx * std::cos(a) + dy * std::sin(a);
    p->x = saturate_fixed(std::round((double(origin.h) / 65536.0 + s * std::cos(a)) * 65536.0));
    p->y = saturate_fixed(std::round((double(origin.v) / 65536.0 - s * std::sin(a)) * 65536.0));
}

// Horizontal, vertical and the diagonals, with wide catchment for the horizontal and vertical.
double snapped_axis_angle(double a) {
    // The bands around the horizontal and vertical are tested first; what is left is rounded to a
    // multiple of 45 degrees. 25 gives 0, while 40 gives floor(62.5 / 45) = 1, so 45.
    const double deg = a * 180.0 / kPi;
    if (deg > -30 && deg < 30) return 0;
    if (deg > 60 && deg < 120) return kPi / 2;
    if ((deg > 150 && deg < 210) || (deg > -210 && deg < -150)) return kPi;
    if (deg > -120 && deg < -60) return -kPi / 2;
    return std::floor((a + kPi / 8) / (kPi / 4)) * (kPi / 4);
}

// The first point that differs from the origin chooses the direction for the rest of the stroke;
// later points are only projected onto it. A point equal to the origin has no angle and is left as
// it is.
void snap_stroke_angle(const FixedPoint& origin, BrushSavePnt* p) {
    if (!stroke_input.axis_angle_fixed) {
        const double dx = double(p->x) - double(origin.h), dy = double(origin.v) - double(p->y);
        if (dx == 0 && dy == 0) return;
        stroke_input.axis_angle = snapped_axis_angle(std::atan2(dy, dx));
        stroke_input.axis_angle_fixed = 1;
    }
    project_on_stroke_axis(origin, p, stroke_input.axis_angle);
}

int32_t to_fixed_truncated(float v) {
    return saturate_fixed(double(v) * 65536.0 + 0.5);
}

int32_t to_unit(float v) {
    const int32_t f = to_fixed_truncated(v);
    return f < 0 ? 0 : (f > kOne ? kOne : f);
}

// Fractions of a turn stay in 0..0xFFFF.
int32_t to_turn(float v) {
    // One wrap is enough because nearer_turn moves the end by at most one turn: from 0.9 to 0.1
    // the target becomes 1.1, the midpoint 1.0 is 0x10000, and that wraps to 0.
    int32_t f = to_fixed_truncated(v);
    if (f < 0) f += kOne;
    if (f > 0xFFFF) f -= kOne;
    return f;
}

// The short way round from a to b, in turns: b moved by a whole turn when the step exceeds half of one.
float nearer_turn(float a, float b) {
    if (b - a > 0.5f) return b - 1.0f;
    if (b - a < -0.5f) return b + 1.0f;
    return b;
}

float unit_of(int32_t v) {
    return float(v) / 65536.0f;
}

// n + 1 points on the Catmull-Rom segment from the second-oldest to the second-newest sample.
void hand_on_intermediates(int16_t n, bool aligned) {
    // Until four samples have come in, some slots may still hold points of an earlier stroke, so
    // no curve is made. Past this test the cursor, already moved on by take_sample, points at the
    // oldest of the four.
    if (stroke_input.packet_count < 4) return;
    const BrushSavePnt* ring = stroke_input.recent_points;
    const int16_t oldest = ring_slot(stroke_input.ring_cursor);
    const BrushSavePnt& p0 = ring[oldest];
    const BrushSavePnt& p1 = ring[ring_slot(oldest + 1)];
    const BrushSavePnt& p2 = ring[ring_slot(oldest + 2)];
    const BrushSavePnt& p3 = ring[ring_slot(oldest + 3)];
    cubic_segment_2d position{};
    position.x0 = unit_of(p0.x), position.y0 = unit_of(p0.y), position.x1 = unit_of(p1.x);
    position.y1 = unit_of(p1.y), position.x2 = unit_of(p2.x), position.y2 = unit_of(p2.y);
    position.x3 = unit_of(p3.x), position.y3 = unit_of(p3.y);
    set_catmull_rom_coefficients_2d(&position);
    auto segment_of = [](int32_t v0, int32_t v1, int32_t v2, int32_t v3) {
        cubic_segment_1d k{unit_of(v0), unit_of(v1), unit_of(v2), unit_of(v3), 0, 0, 0, 0};
        set_catmull_rom_coefficients_1d(&k);
        return k;
    };
    const cubic_segment_1d pressure = segment_of(p0.pressure, p1.pressure, p2.pressure, p3.pressure);
    const cubic_segment_1d tilt = segment_of(p0.tilt, p1.tilt, p2.tilt, p3.tilt);
    const cubic_segment_1d wheel = segment_of(p0.wheel, p1.wheel, p2.wheel, p3.wheel);
    // With n = 3 the points lie at u = 0, 0.25, 0.5 and 0.75. u = 1 is left out because the next
    // segment starts there and would hand the same point on again.
    const float steps = float(n) + 1.0f;
    const float t1 = float(p1.time), time_step = (float(p2.time) - t1) / steps;
    const float b1 = unit_of(p1.bearing), b2 = nearer_turn(b1, unit_of(p2.bearing));
    const float r1 = unit_of(p1.rotation), r2 = nearer_turn(r1, unit_of(p2.rotation));
    for (int32_t i = 0; i <= n; ++i) {
        const float u = float(i) / steps;
        float_point at_u;
        eval_cubic_point_2d(position, at_u, u);
        BrushSavePnt w{};
        w.x = to_fixed_truncated(at_u.x);
        w.y = to_fixed_truncated(at_u.y);
        w.time = saturate_fixed(double(t1 + time_step * float(i)) + 0.5);
        w.pressure = to_unit(eval_cubic_1d(pressure, u));
        w.tilt = to_unit(eval_cubic_1d(tilt, u));
        w.wheel = to_unit(eval_cubic_1d(wheel, u));
        w.bearing = to_turn(b1 + (b2 - b1) * u);
        w.rotation = to_turn(r1 + (r2 - r1) * u);
        BrushSavePnt q = to_picture(w);
        if (stroke_input.axis_active) snap_stroke_angle(stroke_input.axis_origin, &q);
        align_and_hand_on(q, aligned);
    }
}

void take_sample(const BrushSavePnt& sample, const event_record* event) {
    stroke_input_state& s = stroke_input;
    // A pen at rest adds nothing unless the variant deposits paint over time. Raw positions are
    // compared because the ring holds damped ones, which can differ from the sample even when the
    // pen has not moved.
    if (sample.x == s.last_raw_x && sample.y == s.last_raw_y && !current_variant.continuous_time_deposition)
        return;
    if (s.packet_count < INT16_MAX) ++s.packet_count;
    s.last_raw_x = sample.x;
    s.last_raw_y = sample.y;
    BrushSavePnt& cur = s.recent_points[ring_slot(s.ring_cursor)];
    const BrushSavePnt& prev = s.recent_points[ring_slot(s.ring_cursor + 3)];
    cur = sample;
    s.ring_cursor = ring_slot(s.ring_cursor + 1);
    s.point_emitted = 1;

    // Damping pulls the sample back towards the previous, already damped one: with d at 0.5, a
    // previous x of 100 and a new x of 110 give 105. Only x and y are treated; pressure, tilt and
    // the rest stay as read.
    const Fixed d = damping_factor();
    cur.x = int32_t(uint32_t(cur.x) + uint32_t(fixed_mul(int32_t(uint32_t(prev.x) - uint32_t(cur.x)), d)));
    cur.y = int32_t(uint32_t(cur.y) + uint32_t(fixed_mul(int32_t(uint32_t(prev.y) - uint32_t(cur.y)), d)));

    BrushSavePnt q = to_picture(cur);
    // Until the pen is far enough away, samples go into the ring but no further, so a small first
    // wobble does not choose the axis. Snapping q here fixes the angle from the newest sample even
    // when intermediates follow; their points trail behind it and would otherwise choose it.
    if (s.axis_active) {
        if (!s.axis_far_enough) s.axis_far_enough = far_enough_for_axis(s.axis_origin, q) ? 1 : 0;
        if (!s.axis_far_enough) return;
        snap_stroke_angle(s.axis_origin, &q);
    }
    const bool aligned = aligned_for(event);
    const int16_t n = current_variant.ncubicintermediates;
    if (n >= 1)
        hand_on_intermediates(n, aligned);
    else
        align_and_hand_on(q, aligned);
}

// Set while end_brush_stroke takes the last queued samples.
bool g_ending = false;

// Takes every queued sample; how many there were. A stroke ended meanwhile (the driver's abort) takes no
// more.
int32_t drain_samples(event_record* event) {
    int32_t taken = 0;
    BrushSavePnt sample;
    // end_brush_stroke clears stroke_active before its last drain, so g_ending has to keep the
    // loop open then.
    while (stroke_input.stroke_active || g_ending) {
        make_window_port();
        if (!read_window_sample(&sample)) break;
        ++taken;
        take_sample(sample, event);
    }
    thinner_flush();
    return taken;
}

void release_plugin(picture* target) {
    if (!stroke_input.plugin_locked) return;
    unlock_plugin(target);
    stroke_input.plugin_locked = 0;
}

bool is_mask_channel_current() {
    canvas* c = current_canvas;
    const auto* ch = c ? static_cast<const channel_entry*>(c->current_channel) : nullptr;
    return ch && is_mask_channel_kind(ch->kind);
}

} // namespace

bool start_brush_stroke(event_record* event) {
    canvas* c = current_canvas;
    if (!c || !event) return false;
    stroke_input_state& s = stroke_input;
    s.axis_active = 0;
    s.axis_angle_fixed = 0;
    s.axis_far_enough = 0;
    make_window_port();

    picture* target = edit_target_picture();
    if (target && ((target->kind == picture_kind_pixel && target->transform_mode > 0) ||
                   target->kind == picture_kind_text)) {
        (void)confirm_commit_layer(target);
        return false;
    }
    if (target && target->kind == picture_kind_shape) {
        (void)create_new_layer(0, 0, kTransparentPixel);
        target = edit_target_picture();
    }
    // A watercolour or liquid ink brush's stroke makes its layer first.
    if (!check_wet_media(true)) return false;
    target = edit_target_picture();
    variant_swap_begin(stroke_variant_swap());
    prepare_stroke_target();
    const bool playback = stroke_driver.playback_running != 0;
    const bool straight = straight_line_style_on();
    bool tablet_began = false;
    if (!playback && !straight) {
        begin_tablet_stroke(event);
        tablet_began = true;
    }
    bool locked_here = false;
    // A refused click ends the swap it began; a plug-in layer locked for it is let go again.
    auto cancel = [&] {
        if (tablet_began) end_variant_swap();
        if (locked_here) release_plugin(target);
        return false;
    };
    hand_variant_to_engine();
    set_pen_type();
    if (target && target->kind == picture_kind_plugin) {
        // The call can fail in two ways: a false return refuses the click, and a true return
        // without plugin_locked leads to confirm_commit_layer. lock_plugin runs only past both, so
        // the flag is cleared on refusal to keep release_plugin from undoing a lock that was not
        // made.
        s.plugin_locked = 0;
        if (!plugin_floater_brush_down(event, &s.plugin_locked, &s.plugin_own_picture, target)) {
            s.plugin_locked = 0;
            return cancel();
        }
        if (!s.plugin_locked) {
            if (tablet_began) end_variant_swap();
            (void)confirm_commit_layer(target);
            return false;
        }
        lock_plugin(target);
        locked_here = true;
    }
    if (!ready_stroke_wet_paint()) return cancel();
    if (brush_plugin_active()) {
        if (target && target->kind == picture_kind_pixel && is_mask_channel_current()) {
            report_error(kErrorPluginBrushOnMask);
            return cancel();
        }
        if (!plugin_brush_go(event)) return cancel();
    }
    if (!test_brush_buffers_allocated()) {
        report_error(message_out_of_memory);
        return cancel();
    }
    if (playback) {
        // Shift with option places the stroke by its first point; otherwise it is centred. The
        // result is false because the replay is done within this call and nothing remains to
        // track.
        FixedPoint p = map_window_to_picture(c, event->where);
        const bool centred = !shift_and_option(event->modifiers);
        record_positioned_playback(p, centred);
        play_kept_stroke_at(&p, centred, true, 1, 0);
        release_plugin(target);
        return false;
    }
    if (straight) return straight_line_click(event, target);

    if (s.mouse_tracking) set_mouse_tracking(0);
    set_mouse_tracking(1);
    s.mouse_tracking = 1;
    painting_activity = 1;
    tablet_stroke_started();

    BrushSavePnt first{};
    // With no tablet sample to read, the stroke starts at the click itself, with zero pressure and
    // a time of -1. The casts go through uint32_t so that shifting a negative coordinate is well
    // defined.
    if (!read_window_sample(&first)) {
        first = BrushSavePnt{};
        first.x = int32_t(uint32_t(int32_t(event->where.h)) << 16);
        first.y = int32_t(uint32_t(int32_t(event->where.v)) << 16);
        first.time = -1;
    }
    s.recent_points[0] = first;
    s.ring_cursor = 1;
    s.packet_count = 1;
    s.last_raw_x = first.x;
    s.last_raw_y = first.y;
    s.start_modifiers = event->modifiers;
    s.stroke_active = 1;
    s.driver_stroke_open = 0;

    BrushSavePnt p = to_picture(first);
    // The origin is taken before the path snap below, so it is where the press lay, not where the
    // path pulled it.
    if (shift_alone(event->modifiers)) {
        s.axis_active = 1;
        s.axis_origin = FixedPoint{p.x, p.y};
    }
    const bool aligned = aligned_for(event);
    // An aligned press that lies off the path begins nothing in the driver; restart_pending then
    // lets the first later point that snaps begin the stroke.
    const bool handed = !aligned || snap_first_point_to_path(&p);
    if (handed) begin_driver_stroke(p);
    s.restart_pending = handed ? 0 : 1;
    s.point_emitted = 1;
    return true;
}

void continue_brush_stroke(event_record* event) {
    if (straight_line_style_on()) {
        make_window_port();
        track_straight_line(event);
        return;
    }
    drain_samples(event);
    redraw_stroke_update_when_due();
}

void end_brush_stroke(event_record* event) {
    stroke_input_state& s = stroke_input;
    if (s.mouse_tracking) {
        s.mouse_tracking = 0;
        set_mouse_tracking(0);
    }
    picture* target = edit_target_picture();
    // The flag is cleared before the last samples are handled, so a freehand stroke's end that is
    // called again from within that work stops at the was_active test.
    const bool was_active = s.stroke_active != 0;
    s.stroke_active = 0;
    if (straight_line_style_on()) {
        finish_straight_line(target);
        end_variant_swap();
        return;
    }
    if (!was_active) return;
    const bool aligned = event ? aligned_for(event) : align_to_path_on();
    // Without an event the stroke is cut short: points the thinner still holds are dropped and the
    // queue is not read.
    if (!event) thinner_drop_pending();
    if (event) {
        // Every sample still queued is used. A tablet that stops sending without reporting the lift
        // ends the wait once its queue is empty and the button is up.
        g_ending = true;
        while (is_pen_down()) {
            if (drain_samples(event) == 0 && !is_mouse_button_down()) break;
        }
        g_ending = false;
    }
    thinner_flush();
    make_window_port();

    BrushSavePnt last = to_picture(newest_sample());
    bool dropped = false;
    if (aligned) {
        dropped = !snap_end_point_to_path(&last, &s.restart_pending);
        clear_path_state();
        path_align.remembered_ticks = get_ticks();
    }
    // Intermediates reach only towards the second-newest sample, so the newest is handed on here;
    // without it such a stroke would stop short, and one of fewer than four samples would keep
    // just its first point. An axis stroke skips this because last has not been projected onto the
    // axis.
    if (!dropped && !s.axis_active) {
        if (!s.point_emitted)
            begin_driver_stroke(last);
        else
            hand_on(last);
    }
    // A stroke begun in the driver is always finished, also when its final point lay off the path; none
    // is finished that was never begun.
    if (s.driver_stroke_open) {
        thinner_flush();
        stroke_finish();
    }
    s.driver_stroke_open = 0;
    end_variant_swap();
    release_plugin(target);
}

void suspend_brush_stroke() {
    stroke_input_state& s = stroke_input;
    if (!s.stroke_active) return;
    make_window_port();
    const BrushSavePnt& newest = newest_sample();
    // Adding 0x8000 rounds to the nearest pixel before the fraction is shifted out: 12.75 becomes
    // 13.
    s.resume_point.h = int16_t(int32_t(uint32_t(newest.x) + 0x8000u) >> 16);
    s.resume_point.v = int16_t(int32_t(uint32_t(newest.y) + 0x8000u) >> 16);
    // This flush comes first because end_brush_stroke without an event drops what the thinner
    // still holds.
    thinner_flush();
    end_brush_stroke(nullptr);
    s.resume_pending = 1;
}

void resume_brush_stroke() {
    stroke_input_state& s = stroke_input;
    if (!s.resume_pending) return;
    // Clearing the flag before the start means one suspension gives at most one new stroke, even
    // when the start is refused. The blank event carries no modifiers, so the resumed stroke is
    // not locked to an axis even if the first one was.
    s.resume_pending = 0;
    event_record event{};
    event.where = s.resume_point;
    start_brush_stroke(&event);
}

VariantSwap* stroke_variant_swap() {
    static VariantSwap* swap = nullptr;
    if (!swap) {
        swap = new VariantSwap;
        variant_swap_init(swap);
    }
    return swap;
}
