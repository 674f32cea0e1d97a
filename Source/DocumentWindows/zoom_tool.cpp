/*
 * Turns presses in a document window, pop-up choices and slider values into a new zoom, centre or
 * angle of the current canvas. The zoom and rotation paths write the canvas fields first, rebuild
 * the view from them, and then redraw, since the next pass of a drag maps the mouse through the
 * rebuilt view. The two mouse loops run until the button is released and judge only afterwards
 * whether the press was a mere click. The pop-up and the rotation element keep their values in two
 * globals, which are refreshed from the canvas and applied back to it.
 */
#include "DocumentWindows/zoom_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "AppShell/document_zoom.h"
#include "AppShell/window_title.h"
#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Brushes/brush_variant.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_redraw.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/view_transform.h"
#include "DocumentWindows/zoom_controls.h"
#include "Effects/marquee_outline_flag.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"

int32_t rotation_element_value = 0;
int16_t zoom_popup_choice = 11;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int16_t kCrosshairCursor = 2;
constexpr int16_t kRotateCursor = 140;
constexpr uint32_t kHoldTicks = 20;  // a press held this long zooms on its own
constexpr uint32_t kResetTicks = 30; // a rotate click shorter than this resets the view
constexpr int16_t kSmallestMarquee = 15;

// Each xor drawing flips shown, so it tells whether the outline is on the screen now; rect must
// stay as it was drawn until the outline has been erased.
struct zoom_marquee {
    Point press, corner;
    Rect rect;
    bool shown;
};
zoom_marquee g_marquee{};

layer_window* window_of(const canvas* c) {
    return c ? static_cast<layer_window*>(c->window) : nullptr;
}

// Rounded half away from zero into 16.16.
int32_t fixed_of(double v) {
    return static_cast<int32_t>(std::lround(v * 65536.0));
}

void set_rotation_fields(canvas* c, double angle) {
    // Adding a half before the truncating cast rounds to nearest for angles of zero and up: a
    // quarter turn, 102943.7, is stored as 102944.
    c->view_angle = static_cast<int32_t>(angle * 65536.0 + 0.5);
    const int32_t cs = fixed_of(std::cos(angle)), sn = fixed_of(std::sin(angle));
    c->view_rotation[0] = cs;
    c->view_rotation[1] = sn;
    c->view_rotation[2] = -sn;
    c->view_rotation[3] = cs;
}

void show_whole_view(canvas* c) {
    paint_window_background(c);
    (void)draw_document_view(c, nullptr, nullptr);
}

// What follows every zoom of the tool.
void show_zoom(canvas* c) {
    // The zoom must be positive here for the logarithm to exist. A zoom of 2 gives 0.30103 x
    // 65536, stored as 19728.
    const auto log_zoom = static_cast<int32_t>(std::log10(c->zoom / 65536.0) * 65536.0 + 0.5);
    // The slider is bound to zoom_log, so setting it takes the place of the direct store; without
    // a slider the value is held to the slider's range here.
    if (auto* s = static_cast<custom_slider*>(c->zoom_slider))
        set_slider_value(s, log_zoom);
    else
        c->zoom_log = std::clamp(log_zoom, log_zoom_minimum, log_zoom_maximum);
    // The geometry has to be current before the scroll bars and the picture are brought up to date
    // from it.
    update_view_geometry(c, true);
    invalidate_marquee();
    layer_window* w = window_of(c);
    if (w) update_scroll_bars(w);
    show_whole_view(c);
    if (w) update_window_title(w, c);
}

void after_magnifier_pass() {
    redraw_element(kElementBrushDabPreview, false);
    dab_cursor_valid = 0;
}

// Picture angle of a window point around the picture centre, in picture pixels.
double picture_angle(const canvas* c, Point window) {
    const FixedPoint p = map_window_to_picture(c, window);
    return std::atan2(p.v / 65536.0 - c->height / 2.0, p.h / 65536.0 - c->width / 2.0);
}

bool step_around(canvas* c, bool zoom_in, Fixed upper, Fixed lower, Point at) {
    Fixed next = 0;
    const Fixed step = general_prefs.i32(prefs_offset::magnifier_step);
    // At the limit nothing is touched, and the false result lets the caller know that no zoom took
    // place.
    if (!next_tool_zoom(c->zoom, step, zoom_in, upper, lower, &next)) return false;
    zoom_keeping_point(c, next, at);
    return true;
}

} // namespace

// Index -1 picks divisor 2 and gives 0x8000, index -11 picks 24 and gives 2730, the quotient being
// truncated. refresh_zoom_popup_choice looks for exact equality, so a zoom set from this table is
// found again in spite of the truncation.
Fixed zoom_step_value(int16_t index) {
    static constexpr int16_t kDivisors[] = {24, 20, 15, 12, 10, 8, 6, 5, 4, 3, 2}; // -11 .. -1
    static constexpr int16_t kFactors[] = {2, 3, 4, 5, 6, 8, 10, 12, 16};          // 1 .. 9
    if (index >= -11 && index <= -1) return 0x10000 / kDivisors[index + 11];
    if (index >= 1 && index <= 9) return Fixed{kFactors[index - 1]} << 16;
    return 0x10000;
}

// Steps are added, not multiplied: with a step of 1.5, a zoom of 1 goes in to 1.5 and out to 0.5.
// A step of exactly 1 leaves the zoom as it is but still returns true.
bool next_tool_zoom(Fixed zoom, Fixed step, bool zoom_in, Fixed upper, Fixed lower, Fixed* out) {
    if (zoom_in) {
        if (zoom >= upper) return false;
        *out = std::min<Fixed>(zoom + step - 0x10000, upper);
    } else {
        if (zoom <= lower) return false;
        *out = std::max<Fixed>(zoom - step + 0x10000, lower);
    }
    return true;
}

void zoom_keeping_point(canvas* c, Fixed zoom, Point window_point) {
    if (!c || zoom <= 0) return;
    // The same window point is mapped before and after the rebuild, and the centre moves by the
    // difference. Going from 1 to 2 at a point 100 picture pixels right of the centre, the second
    // mapping gives 50, so the centre moves right by 50. show_zoom then updates the geometry for
    // the moved centre.
    const FixedPoint before = map_window_to_picture(c, window_point);
    c->zoom = zoom;
    rebuild_canvas_view(c);
    const FixedPoint after = map_window_to_picture(c, window_point);
    c->view_centre[0] += before.h - after.h;
    c->view_centre[1] += before.v - after.v;
    show_zoom(c);
}

void draw_zoom_marquee(canvas* c) {
    layer_window* w = c ? window_of(c) : current_document_window;
    if (!w) return;
    saved_port keep;
    set_port(w);
    Rect clip;
    // With a canvas the outline is kept inside the content area; without one the whole port of the
    // current window serves. The clip is set to the full port again at the end.
    if (c)
        get_view_content_rect(c, &clip);
    else
        get_window_port_rect(w, &clip);
    set_clip_rect(&clip);
    pen_normal();
    pen_mode(pen_mode_xor);
    frame_rect(&g_marquee.rect);
    pen_normal();
    g_marquee.shown = !g_marquee.shown;
    Rect port;
    get_window_port_rect(w, &port);
    set_clip_rect(&port);
}

// The marquee is measured through the present view, so this must run before the zoom changes. For
// a content of 800 x 600 and a marquee covering 200 x 100 picture pixels the ratios are 4 and 6,
// and 4 is returned so that both ways fit.
double marquee_zoom(const canvas* c, const Rect& marquee) {
    const FixedPoint a = map_window_to_picture(c, Point{marquee.top, marquee.left});
    const FixedPoint b = map_window_to_picture(c, Point{marquee.bottom, marquee.right});
    const double width = std::abs(b.h - a.h) / 65536.0, height = std::abs(b.v - a.v) / 65536.0;
    const double cw = c->content_rect.right - c->content_rect.left;
    const double ch = c->content_rect.bottom - c->content_rect.top;
    double zoom = 16.0;
    // A side of no picture length is skipped, which avoids a division by zero and leaves the limit
    // of 16 standing.
    if (width > 0) zoom = std::min(zoom, cw / width);
    if (height > 0) zoom = std::min(zoom, ch / height);
    return zoom;
}

void zoom_tool_click(const event_record* press, bool zoom_in) {
    canvas* c = current_canvas;
    layer_window* w = window_of(c);
    if (!c || !w || !press) return;
    saved_port keep;
    set_port(w);
    g_marquee = zoom_marquee{};
    g_marquee.press = press->where;
    const uint32_t t0 = get_ticks();
    enum { undecided, marquee } mode = undecided;
    bool zoomed = false;
    Point last = press->where;
    bool down;
    // The last pass reads where the mouse was released, so that a drag whose moves all came at once is a
    // marquee all the same; only a held button zooms by itself.
    do {
        down = is_mouse_still_down();
        set_port(w);
        Point m;
        get_mouse(&m);
        bool did = false;
        // The choice of a marquee is open only during the first 20 ticks; a drag that starts later
        // stays in the zooming branch. Once chosen, the marquee lasts until release.
        if (mode == undecided && ticks_between(t0, get_ticks()) < int32_t(kHoldTicks)) {
            // A wobble of 3 pixels still counts as a click; the fourth starts a marquee.
            if (std::abs(m.h - g_marquee.press.h) > 3 || std::abs(m.v - g_marquee.press.v) > 3) {
                set_cursor_by_id(kCrosshairCursor, false);
                mode = marquee;
                // No mouse position is expected to equal this corner, so the test below passes at
                // once and the first outline appears in this same pass.
                g_marquee.corner = Point{int16_t(INT16_MIN), int16_t(INT16_MIN)};
            }
        } else if (mode == undecided && down) {
            if (m.h != last.h || m.v != last.v) {
                const FixedPoint from = map_window_to_picture(c, last), to = map_window_to_picture(c, m);
                c->view_centre[0] += from.h - to.h;
                c->view_centre[1] += from.v - to.v;
            }
            if (step_around(c, zoom_in, zoom_tool_upper_limit, zoom_tool_lower_limit, m)) zoomed = true;
            did = true;
        }
        if (mode == marquee && (m.h != g_marquee.corner.h || m.v != g_marquee.corner.v)) {
            // The old outline is erased while rect still holds it, because xor restores the pixels
            // only when the same rectangle is drawn again.
            if (g_marquee.shown) draw_zoom_marquee(c);
            g_marquee.corner = m;
            const Point p = g_marquee.press;
            // Taking the smaller and larger coordinate lets the drag run in any direction, and the
            // 1 includes the far pixel, as right and bottom are exclusive. A press at h 100
            // dragged to 80 gives left 80 and right 101.
            g_marquee.rect = Rect{std::min(p.v, m.v), std::min(p.h, m.h), int16_t(std::max(p.v, m.v) + 1),
                                  int16_t(std::max(p.h, m.h) + 1)};
            draw_zoom_marquee(c);
            did = true;
        }
        if (did) after_magnifier_pass();
        last = m;
    } while (down);

    if (mode == marquee) {
        if (g_marquee.shown) draw_zoom_marquee(c);
        const Rect& r = g_marquee.rect;
        // Only a marquee small in both ways is dropped without zooming; a strip of 40 x 3 still
        // counts.
        if (r.right - r.left < kSmallestMarquee && r.bottom - r.top < kSmallestMarquee) return;
        const FixedPoint a = map_window_to_picture(c, Point{r.top, r.left});
        const FixedPoint b = map_window_to_picture(c, Point{r.bottom, r.right});
        // The sum is taken in 64 bits: two coordinates of 20000 pixels each fit in 16.16, but
        // their sum does not.
        const FixedPoint centre{static_cast<Fixed>((int64_t{a.h} + b.h) / 2),
                                static_cast<Fixed>((int64_t{a.v} + b.v) / 2)};
        const Point at = map_picture_to_window(c, centre);
        // set_document_zoom takes its point from an event in global coordinates, so a copy of the
        // press is moved to the marquee's centre. The port must be this window's when the point is
        // converted.
        event_record e = *press;
        e.where = at;
        set_port(w);
        local_to_global(&e.where);
        set_document_zoom(static_cast<Fixed>(marquee_zoom(c, r) * 65536.0 + 0.5), &e);
        show_whole_view(c);
        return;
    }
    // A hold that has zoomed already must not gain one more step on release.
    if (zoomed) return;
    const bool lab = c->is_brush_lab != 0;
    (void)step_around(c, zoom_in, lab ? lab_zoom_upper_limit : zoom_tool_upper_limit,
                      lab ? lab_zoom_lower_limit : zoom_tool_lower_limit, last);
    refresh_zoom_popup_choice();
    after_magnifier_pass();
}

// Expects an angle in [0, 2 pi). In degrees, 60 gives 90 and 320 gives 0; of the halfway angles,
// 45 goes up to 90 while 315 goes down to 270.
double snap_to_quarter_turn(double a) {
    const double q = std::numbers::pi / 4.0;
    if (a < q || a > 7 * q) return 0.0;
    if (a < 3 * q) return 2 * q;
    if (a < 5 * q) return 4 * q;
    return 6 * q;
}

double rotation_drag_angle(double view_angle, double a, double a0, bool snap) {
    // Both mouse angles lie within pi of zero, so their difference is at most a full turn, and for
    // a view angle in [0, 2 pi) a single correction brings the result back into range.
    double angle = view_angle - (a - a0);
    if (angle < 0)
        angle += kTwoPi;
    else if (angle >= kTwoPi)
        angle -= kTwoPi;
    return snap ? snap_to_quarter_turn(angle) : angle;
}

void rotate_view_drag(const event_record* press) {
    canvas* c = current_canvas;
    layer_window* w = window_of(c);
    if (!c || !w || !press) return;
    saved_port keep;
    set_port(w);
    set_cursor_by_id(kRotateCursor, false);
    const Point start = press->where;
    const FixedPoint p0 = map_window_to_picture(c, start);
    // Multiplying by 32768 gives half the size in 16.16. At the exact centre there is no direction
    // to turn from, so the press is ignored.
    if (p0.h == c->width * 32768 && p0.v == c->height * 32768) return;
    // This stays fixed for the whole drag: without snapping, each turn brings the grabbed picture
    // point back under the mouse, so the angle measured there returns to about a0 and only new
    // movement turns the view.
    const double a0 = picture_angle(c, start);
    const uint32_t t0 = get_ticks();
    Point m = start;
    bool down;
    do {
        down = is_mouse_still_down();
        set_port(w);
        get_mouse(&m);
        // The view of the previous pass maps the mouse, and its angle is the one turned on from.
        const double a = picture_angle(c, m);
        // In a do loop continue goes to the condition, so a release with the mouse at rest still
        // ends the drag.
        if (a == a0) continue;
        const double angle =
            rotation_drag_angle(c->view_angle / 65536.0, a, a0, (press->modifiers & 0x200) != 0);
        set_rotation_fields(c, angle);
        update_view_geometry(c, true);
        invalidate_marquee();
        update_scroll_bars(w);
        update_rotation_element(true);
        show_whole_view(c);
    } while (down);
    // A short press that ends near its start is a click, and the reset replaces any slight turn
    // the loop made. The window is only invalidated here, not painted at once.
    if (std::abs(m.h - start.h) < 3 && std::abs(m.v - start.v) < 3 &&
        ticks_between(t0, get_ticks()) < int32_t(kResetTicks) && c->view_angle != 0) {
        set_rotation_fields(c, 0.0);
        c->view_angle = 0;
        update_view_geometry(c, true);
        invalidate_marquee();
        Rect port;
        get_window_port_rect(w, &port);
        invalidate_window_rect(w, &port);
        update_rotation_element(false);
    }
}

void set_view_rotation(double angle) {
    canvas* c = current_canvas;
    if (!c) return;
    set_rotation_fields(c, angle);
    update_view_geometry(c, true);
    invalidate_marquee();
    update_rotation_element(true);
}

void update_rotation_element(bool redraw) {
    canvas* c = current_canvas;
    if (!c) {
        set_element_short_value(kElementCanvasRotationAngle, 0, redraw);
        return;
    }
    // A negative angle is shown as its positive equal: a stored -102944, a quarter turn back,
    // becomes 308831.
    double a = c->view_angle / 65536.0;
    if (a < 0)
        a += kTwoPi;
    else if (a > kTwoPi)
        a -= kTwoPi;
    rotation_element_value = static_cast<int32_t>(a * 65536.0 + 0.5);
    set_element_value(kElementCanvasRotationAngle, rotation_element_value, redraw);
}

int32_t* rotation_slider_value_for(ConstStringPtr command) {
    // The null test comes first so that no text is read from a null command. The address of the
    // global itself is returned, and rotation_element_changed reads that same variable.
    return command && pstring_text(command) == "Set Rotation Angle" ? &rotation_element_value : nullptr;
}

void rotation_element_changed() {
    set_view_rotation(rotation_element_value / 65536.0);
}

void set_zoom_popup_choice(int16_t choice) {
    zoom_popup_choice = choice;
}

void apply_zoom_popup_choice() {
    canvas* c = current_canvas;
    if (!c) return;
    // Choice 11 is index 0, 100 %; choice 10 gives 1/2 and choice 12 gives 2. Choosing the zoom
    // already in force does nothing.
    const Fixed zoom = zoom_step_value(int16_t(zoom_popup_choice - 11));
    if (zoom != c->zoom) set_document_zoom(zoom, nullptr);
}

void refresh_zoom_popup_choice() {
    canvas* c = current_canvas;
    if (!c) {
        zoom_popup_choice = 11;
    } else {
        // Only an exact match moves the choice: a zoom of 21845, the truncated third, selects
        // choice 9, while a zoom between steps keeps the old choice.
        for (int16_t choice = 0; choice <= 20; ++choice)
            if (zoom_step_value(int16_t(choice - 11)) == c->zoom) {
                zoom_popup_choice = choice;
                break;
            }
    }
    set_element_short_value(kElementZoomFactor, zoom_popup_choice, true);
}
