#include "DocumentWindows/text_frame_tracking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Base/user_abort.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/rulers_view.h"
#include "DocumentWindows/text_overlay_view.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_text_steps.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "Text/text_script_tokens.h"
#include "Text/text_tool_commands.h"

namespace {

constexpr int16_t kFrameParametersStep = 314;
constexpr uint16_t kFrameCommandBit = 0x100, kFrameShiftBit = 0x200, kFrameOptionBit = 0x800, kFrameControlBit = 0x1000;
constexpr double kFrameFullTurn = 6.2831855;
constexpr double kFrameTwoPi = 6.283185307179586;
constexpr double kFrameEighthTurn = 3.14159265358979323846 / 4.0;
// A handle is a square this many screen pixels either side of its point; a press on it takes it, one
// beside it is the text's (handles lie inside the text's frame, on its letters' edges).
constexpr int32_t kFrameHandleHalf = 2;
constexpr int32_t kFrameHandleReach = kFrameHandleHalf;
constexpr uint32_t kFrameHandleColour = 0x008080FF;
constexpr int16_t kFrameRotateCursor = 217, kFrameSlantSideCursor = 123, kFrameSlantCapCursor = 122;
constexpr int16_t kFrameScaleCursors[8] = {120, 118, 117, 119, 116, 118, 121, 119};

struct frame_point {
    double x, y;
};

struct frame_bounds {
    double top, left, bottom, right;
    explicit frame_bounds(const Rect& r) : top(r.top), left(r.left), bottom(r.bottom), right(r.right) {}
    double mid_x() const { return (left + right) * 0.5; }
    double mid_y() const { return (top + bottom) * 0.5; }
};

// Where a handle sits, and the anchor that stays while it is dragged (the opposite side or corner).
frame_point frame_handle_point(const frame_bounds& r, int16_t h) {
    switch (h) {
    case 0:
        return {r.left, r.bottom};
    case 1:
        return {r.left, r.mid_y()};
    case 2:
        return {r.left, r.top};
    case 3:
        return {r.mid_x(), r.top};
    case 4:
        return {r.right, r.top};
    case 5:
        return {r.right, r.mid_y()};
    case 6:
        return {r.right, r.bottom};
    default:
        return {r.mid_x(), r.bottom};
    }
}
frame_point frame_anchor_of(const frame_bounds& r, int16_t h) {
    return frame_handle_point(r, static_cast<int16_t>((h + 4) % 8));
}
bool frame_scales_x(int16_t h) {
    return h != 3 && h != 7;
}
bool frame_scales_y(int16_t h) {
    return h != 1 && h != 5;
}

frame_point frame_picture_point(const canvas* c, Point window) {
    const FixedPoint p = map_window_to_picture(c, window);
    return {p.h / 65536.0, p.v / 65536.0};
}

double frame_normalised_angle(double a) {
    while (a < 0.0)
        a += kFrameFullTurn;
    while (a > kFrameTwoPi)
        a -= kFrameFullTurn;
    return a;
}

// What a step of a drag did: the drag ends; the text changed, its old and new bounds to be redrawn; or
// the step drew what it changed itself (or changed nothing).
enum class frame_step { end, changed, drawn };

// The common loop: each new window point of the drag (snapped to the guides when asked) until the
// release, given to step as a picture point with the keys held and as the window point.
template <typename Step> void follow_frame_drag(text_block* b, const event_record* event, bool snap, Step step) {
    canvas* c = b->document;
    if (c == nullptr || c->window == nullptr) return;
    auto* window = static_cast<layer_window*>(c->window);
    Point last = event->where;
    uint16_t held = event->modifiers;
    for (;;) {
        int16_t result = 0;
        Point moved = last;
        wait_mouse_change(window, &moved, &result);
        if (result != 5) {
            // A release before its moves were seen: the release point is the drag's last step, taken
            // with the keys held while the button was down.
            const GrafPtr saved = get_port();
            set_port(window);
            get_mouse(&moved);
            set_port(saved);
        } else {
            held = get_current_modifiers();
        }
        if (snap && guides_snap(c)) snap_to_guides(&moved);
        if (moved.h != last.h || moved.v != last.v) {
            last = moved;
            const Rect before = b->layer != nullptr ? b->layer->bounds : Rect{};
            const frame_step done = step(frame_picture_point(c, moved), held, moved);
            if (done == frame_step::end) return;
            if (done == frame_step::changed) redraw_text_layer_change(b, before, 2);
        }
        if (result != 5) return;
    }
}

frame_point frame_origin_of(const text_block* b) {
    float o[2];
    get_text_origin(b, o);
    return {o[0], o[1]};
}

void set_frame_origin(text_block* b, frame_point o) {
    const float p[2] = {static_cast<float>(o.x), static_cast<float>(o.y)};
    set_text_origin_floats(b, p);
}

// A size the text can take: finite and not zero.
bool usable_frame_size(double v) {
    return std::isfinite(v) && v != 0.0;
}

// Curve edits are one undo step holding the curve before them, recorded as text_curve_change.
constexpr int16_t kCurveChangeStep = 315;
// The pointer must leave the press by more than this many window pixels before a curve handle moves.
constexpr int32_t kCurveDragSlack = 3;

// A picture point in whole units, as the curve's handles are kept.
Point curve_picture_point(const canvas* c, Point window) {
    const FixedPoint p = map_window_to_picture(c, window);
    const auto whole = [](Fixed v) { return static_cast<int16_t>(std::clamp<Fixed>(v >> 16, -32768, 32767)); };
    return Point{whole(p.v), whole(p.h)};
}

// The curve handle under a window point, reaching as far on the screen at any zoom: the hit test runs
// with the size of one window pixel in picture units.
int32_t curve_handle_at(text_block* b, Point window) {
    const canvas* c = b->document;
    const FixedPoint a = map_window_to_picture(c, Point{0, 0});
    const FixedPoint e = map_window_to_picture(c, Point{0, 500});
    const double span = std::hypot(static_cast<double>(e.h) - a.h, static_cast<double>(e.v) - a.v) / 65536.0;
    DTCurveTransformation& frame = b->frame;
    const float kept = frame.handle_scale;
    frame.handle_scale = static_cast<float>(span / 500.0);
    const int32_t hit = frame.hit_test(curve_picture_point(c, window));
    frame.handle_scale = kept;
    return hit;
}

// Whether a window point lies strictly inside the text's bounds.
bool press_on_text(text_block* b, Point window) {
    float_rect bounds;
    b->placement->GetBounds(bounds);
    const frame_point at = frame_picture_point(b->document, window);
    return at.x > bounds.x0 && at.x < bounds.x1 && at.y > bounds.y0 && at.y < bounds.y1;
}

void open_curve_step(text_layer* layer) {
    begin_command_undo(kCurveChangeStep);
    undo_save_text_content(layer);
    commit_undo_record();
}

// After a change of the curve: the text laid along it again, its old place and the overlay redrawn.
void show_curve_change(text_block* b, const float_rect& before) {
    reflow_text_layer_in(b, before);
    if (b->layer != nullptr) redraw_text_layer_overlay(b->layer);
}

void select_curve_handle(text_block* b, int32_t hit) {
    if (select_curve_point(b, hit) && b->layer != nullptr) redraw_text_layer_overlay(b->layer);
}

// Drags a curve handle from the press to the release. Nothing moves, and no undo step opens, until the
// pointer has left the press by more than the slack. Shift alone mirrors a smooth anchor's controls;
// letting go of (or taking again) the command or control key alone switches the anchor's kind. A whole
// curve's start follows the pointer by its movement from the press.
void drag_curve_handle(text_block* b, const event_record* event, int32_t handle, bool whole, bool step_open) {
    text_layer* layer = b->layer;
    canvas* c = b->document;
    const auto alone = [](uint16_t held) {
        const uint16_t mode = held & (kFrameCommandBit | kFrameShiftBit | kFrameOptionBit | kFrameControlBit);
        return mode == kFrameCommandBit || mode == kFrameControlBit;
    };
    bool opened = step_open, left = false, previous = alone(event->modifiers);
    const Point press = event->where;
    const Point pressed_at = curve_picture_point(c, press);
    const float_point start = b->frame.curve_start_point();
    follow_frame_drag(b, event, false, [&](frame_point, uint16_t held, Point window) {
        if (!left && std::abs(window.h - press.h) <= kCurveDragSlack && std::abs(window.v - press.v) <= kCurveDragSlack)
            return frame_step::drawn;
        left = true;
        if (!opened) {
            open_curve_step(layer);
            opened = true;
        }
        float_rect before;
        b->placement->GetBounds(before);
        const uint16_t mode = held & (kFrameCommandBit | kFrameShiftBit | kFrameOptionBit | kFrameControlBit);
        bool mirror = mode == kFrameShiftBit, toggle = alone(held) != previous;
        Point to = curve_picture_point(c, window);
        if (whole) {
            mirror = toggle = true;
            const float_point moved{start.x + static_cast<float>(to.h - pressed_at.h),
                                    start.y + static_cast<float>(to.v - pressed_at.v)};
            to = Point{static_cast<int16_t>(std::clamp(moved.y, -32768.0f, 32767.0f)),
                       static_cast<int16_t>(std::clamp(moved.x, -32768.0f, 32767.0f))};
        }
        if (b->frame.move_handle(handle, to, mirror, toggle)) {
            previous = alone(held);
            show_curve_change(b, before);
        }
        return frame_step::drawn;
    });
    if (opened) record_text_curve_change(layer);
}

} // namespace

void track_curve_handle(text_block* b, const event_record* event) {
    if (b == nullptr || b->layer == nullptr || b->document == nullptr || event == nullptr) return;
    int32_t hit = curve_handle_at(b, event->where);
    select_curve_handle(b, hit);
    bool whole = false;
    if (hit < 0) {
        if (!press_on_text(b, event->where) || !(event->modifiers & (kFrameCommandBit | kFrameControlBit))) return;
        whole = true;
        hit = 0;
    }
    b->frame.move_whole = whole ? 1 : 0;
    drag_curve_handle(b, event, hit, whole, false);
    b->frame.move_whole = 0;
}

void track_curve_point(text_block* b, const event_record* event) {
    if (b == nullptr || b->layer == nullptr || b->document == nullptr || event == nullptr) return;
    // A press on a handle adds nothing: it opens no step either.
    if (curve_handle_at(b, event->where) >= 0) return;
    float_rect before;
    b->placement->GetBounds(before);
    open_curve_step(b->layer);
    const int32_t index = add_curve_point_at(b, curve_picture_point(b->document, event->where));
    if (index < 0) return;
    show_curve_change(b, before);
    select_curve_handle(b, index);
    drag_curve_handle(b, event, index, false, true);
}

void delete_curve_point_at(text_block* b, const event_record* event) {
    if (b == nullptr || b->layer == nullptr || b->document == nullptr || event == nullptr) return;
    const int32_t hit = curve_handle_at(b, event->where);
    // Only anchors are deleted; a control handle belongs to its anchor.
    if (hit < 0 || hit > static_cast<int32_t>(b->frame.working_curve.segments.count)) return;
    float_rect before;
    b->placement->GetBounds(before);
    open_curve_step(b->layer);
    (void)delete_curve_point(b, hit);
    record_text_curve_change(b->layer);
    show_curve_change(b, before);
}

bool track_text_curve_press(canvas* c, text_layer* layer, const event_record* event) {
    if (c == nullptr || layer == nullptr || layer->block == nullptr || event == nullptr) return false;
    text_block* b = layer->block;
    // Straight text shows no curve, so there is none to edit.
    if (b->curve_mode == 0) return true;
    const int32_t hit = curve_handle_at(b, event->where);
    if (hit >= 0 && (event->modifiers & kFrameOptionBit))
        delete_curve_point_at(b, event);
    else if (hit >= 0 || press_on_text(b, event->where))
        track_curve_handle(b, event);
    else
        track_curve_point(b, event);
    set_cursor_by_id(cursor_arrow, false);
    return true;
}

int16_t text_frame_handle_at(const canvas* c, const text_layer* layer, Point window) {
    if (c == nullptr || layer == nullptr) return -1;
    const frame_bounds r(layer->bounds);
    for (int16_t h = 0; h < 8; ++h) {
        const frame_point at = frame_handle_point(r, h);
        const Point shown = map_picture_to_window(
            c, FixedPoint{static_cast<Fixed>(at.x * 65536.0), static_cast<Fixed>(at.y * 65536.0)});
        if (std::abs(shown.h - window.h) <= kFrameHandleReach && std::abs(shown.v - window.v) <= kFrameHandleReach) return h;
    }
    return -1;
}

void track_text_rotation(text_block* b, const event_record* event) {
    if (b == nullptr || b->layer == nullptr || b->document == nullptr) return;
    const frame_bounds r(b->layer->bounds);
    const frame_point centre{r.mid_x(), r.mid_y()};
    const frame_point start = frame_picture_point(b->document, event->where);
    const double a0 = std::atan2(-(start.y - centre.y), start.x - centre.x);
    const double angle0 = b->angle;
    double previous = angle0;
    set_cursor_by_id(kFrameRotateCursor, false);
    follow_frame_drag(b, event, false, [&](frame_point at, uint16_t modifiers, Point) {
        if (at.x == centre.x && at.y == centre.y) return frame_step::end;
        double a = std::atan2(-(at.y - centre.y), at.x - centre.x) - a0 + angle0;
        if (modifiers & kFrameShiftBit) a = static_cast<int16_t>(std::lround(a / kFrameEighthTurn)) * kFrameEighthTurn;
        a = frame_normalised_angle(a);
        const double delta = a - previous;
        previous = a;
        const frame_point o = frame_origin_of(b);
        const double dx = o.x - centre.x, dy = o.y - centre.y;
        set_frame_origin(b, {centre.x + dx * std::cos(delta) + dy * std::sin(delta),
                       centre.y + dy * std::cos(delta) - dx * std::sin(delta)});
        set_angle(b, static_cast<float>(a));
        update_text_angle_indicator(true);
        const bool shift_alone = (modifiers & (kFrameCommandBit | kFrameShiftBit | kFrameOptionBit | kFrameControlBit)) == kFrameShiftBit;
        if (!shift_alone && b->curve_mode != 0) rotate_text_curve(b, delta);
        return frame_step::changed;
    });
}

void track_text_scaling(text_block* b, const event_record* event, int16_t handle) {
    if (b == nullptr || b->layer == nullptr || b->document == nullptr || handle < 0 || handle > 7) return;
    const frame_bounds r(b->layer->bounds);
    const frame_point anchor = frame_anchor_of(r, handle);
    const bool sx = frame_scales_x(handle), sy = frame_scales_y(handle);
    const bool proportional = (event->modifiers & kFrameShiftBit) != 0;
    const frame_point start = frame_picture_point(b->document, event->where);
    const double s0 = b->point_size, r0 = b->ratio;
    const frame_point o0 = frame_origin_of(b);
    set_cursor_by_id(kFrameScaleCursors[handle], false);
    follow_frame_drag(b, event, true, [&](frame_point at, uint16_t, Point) {
        if (at.x == anchor.x && at.y == anchor.y) return frame_step::end;
        if (start.x == anchor.x && start.y == anchor.y) return frame_step::end;
        double fx = start.x == anchor.x ? 1.0 : (at.x - anchor.x) / (start.x - anchor.x);
        double fy = start.y == anchor.y ? 1.0 : (at.y - anchor.y) / (start.y - anchor.y);
        if (proportional && sx && sy) {
            if (r.right - r.left > r.bottom - r.top)
                fy = std::copysign(std::fabs(fx), fy);
            else
                fx = std::copysign(std::fabs(fy), fx);
        }
        double h = s0 * r0, v = s0 * (1.0 - r0);
        if (sx) h *= fx;
        if (sy) v *= fy;
        // A factor of 0, or a size of 0 or out of range, is passed over: the text keeps its last step.
        if ((sx && fx == 0.0) || (sy && fy == 0.0) || !usable_frame_size(h + v) || !std::isfinite(h / (h + v)))
            return frame_step::changed;
        set_frame_origin(b, {sx ? anchor.x + (o0.x - anchor.x) * fx : o0.x, sy ? anchor.y + (o0.y - anchor.y) * fy : o0.y});
        set_point_size(b, static_cast<float>(h + v));
        update_point_size_control(b->layer);
        set_ratio(b, static_cast<float>(h / (h + v)));
        return frame_step::changed;
    });
}

void track_text_slant(text_block* b, const event_record* event, int16_t handle) {
    if (b == nullptr || b->layer == nullptr || b->document == nullptr || handle < 0 || handle > 7 || handle % 2 == 0)
        return;
    const frame_bounds r(b->layer->bounds);
    const frame_point anchor = frame_anchor_of(r, handle);
    const bool sides = handle == 1 || handle == 5;
    const frame_point start = frame_picture_point(b->document, event->where);
    const double slant0 = b->slant, angle0 = b->angle, s0 = b->point_size, r0 = b->ratio;
    const frame_point o0 = frame_origin_of(b);
    set_cursor_by_id(sides ? kFrameSlantSideCursor : kFrameSlantCapCursor, false);
    follow_frame_drag(b, event, true, [&](frame_point at, uint16_t, Point) {
        if ((at.x == anchor.x && at.y == anchor.y) || (start.x == anchor.x && start.y == anchor.y))
            return frame_step::changed;
        double slant = slant0, angle = angle0, size = s0, ratio = r0;
        if (!sides) {
            const double span = start.y - anchor.y;
            if (span == 0.0) return frame_step::changed;
            slant = slant0 + (at.x - start.x) / span;
            const double fy = (at.y - anchor.y) / span;
            const double h = s0 * r0, v = s0 * (1.0 - r0) * fy;
            size = h + v;
            ratio = h / size;
        } else {
            const frame_point u{start.x - anchor.x, start.y - anchor.y}, w{at.x - anchor.x, at.y - anchor.y};
            const double lu = std::hypot(u.x, u.y), lw = std::hypot(w.x, w.y);
            if (lu == 0.0 || lw == 0.0) return frame_step::changed;
            const double dot = (w.x / lw) * (u.x / lu) + (w.y / lw) * (u.y / lu);
            const double cross = (w.x / lw) * (u.y / lu) - (w.y / lw) * (u.x / lu);
            angle = frame_normalised_angle(std::asin(std::clamp(cross, -1.0, 1.0)) + angle0);
            slant = slant0 - cross / dot;
            const double e = (lw / lu) * s0 * r0;
            size = e + dot * s0 * (1.0 - r0);
            ratio = e / size;
        }
        // A size of 0 or a value out of range is passed over like a zero factor.
        if (!usable_frame_size(size) || !std::isfinite(ratio) || !std::isfinite(slant)) return frame_step::changed;
        const double t = sides ? (o0.x - anchor.x) / (start.x - anchor.x) : (o0.y - anchor.y) / (start.y - anchor.y);
        if (std::isfinite(t)) set_frame_origin(b, {o0.x + (at.x - start.x) * t, o0.y + (at.y - start.y) * t});
        set_slant(b, static_cast<float>(slant));
        set_angle(b, static_cast<float>(angle));
        set_point_size(b, static_cast<float>(size));
        update_point_size_control(b->layer);
        set_ratio(b, static_cast<float>(ratio));
        update_text_angle_indicator(true);
        return frame_step::changed;
    });
}

bool track_text_frame_handle(canvas* c, text_layer* layer, const event_record* event) {
    if (c == nullptr || layer == nullptr || layer->block == nullptr || event == nullptr) return false;
    const int16_t handle = text_frame_handle_at(c, layer, event->where);
    if (handle < 0) return false;
    begin_command_undo(kFrameParametersStep);
    undo_save_text_layer(layer);
    commit_undo_record();
    if (!(event->modifiers & kFrameCommandBit))
        track_text_scaling(layer->block, event, handle);
    else if (handle % 2 == 0)
        track_text_rotation(layer->block, event);
    else
        track_text_slant(layer->block, event, handle);
    set_cursor_by_id(cursor_arrow, false);
    return true;
}

void draw_text_frame_handles(const text_layer* layer, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                             const Rect& area) {
    if (layer == nullptr || pixels == nullptr) return;
    const int32_t rows = std::abs(h);
    const frame_bounds r(layer->bounds);
    for (int16_t i = 0; i < 8; ++i) {
        const frame_point at = frame_handle_point(r, i);
        const auto cx = static_cast<int32_t>(std::lround(m.a * at.x + m.c * at.y + m.tx));
        const auto cy = static_cast<int32_t>(std::lround(m.b * at.x + m.d * at.y + m.ty));
        for (int32_t y = cy - kFrameHandleHalf; y <= cy + kFrameHandleHalf; ++y)
            for (int32_t x = cx - kFrameHandleHalf; x <= cx + kFrameHandleHalf; ++x) {
                if (x < std::max<int32_t>(area.left, 0) || x >= std::min<int32_t>(area.right, w) ||
                    y < std::max<int32_t>(area.top, 0) || y >= std::min<int32_t>(area.bottom, rows))
                    continue;
                uint32_t& px = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                // A hollow square: the ring in the handle colour, the middle in white.
                const bool ring = std::abs(x - cx) == kFrameHandleHalf || std::abs(y - cy) == kFrameHandleHalf;
                px = (px & 0xFF000000u) | (ring ? kFrameHandleColour : 0x00FFFFFFu);
            }
    }
}
