/*
 * Keeps a stack of progress levels, of which the innermost lives in g_state and the ones it covers
 * in g_stack. Opening a level saves g_state and starts a fresh one, and closing copies the saved
 * one back, so the two calls must pair up. Set_progress ends in advance, which tests for
 * cancelling, opens a pending window once its delay is over, repairs uncovered parts and moves the
 * marker. The window's track item is drawn by a callback that reads the same g_state, so just the
 * innermost window can draw its marker.
 */
#include "Controls/progress_display.h"

#include <cmath>
#include <cstring>

#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

// Must keep its value from an open to the matching close: a level opened while it is set adds no
// depth, so a close after it is cleared would end the enclosing level instead.
uint8_t progress_suppressed = 0;

namespace {

// The window of a level whose window opens later.
WindowPtr const kPending = reinterpret_cast<WindowPtr>(intptr_t(-2));
constexpr uint32_t kProgressWindowMark = 0x45524247; // 'ERBG'
constexpr int16_t kPlacePercent = 25;
constexpr int16_t kMarkerSteps = 201;

struct progress_state {
    WindowPtr window = nullptr; // null, kPending or the window
    uint16_t last_value = 0;
    // The x the region is centred on now. Draw_marker shifts the region by the difference to the
    // new x, so the two must change together.
    int16_t marker = 0;
    Rect track{};
    RgnHandle marker_region = nullptr;
    RgnHandle scratch = nullptr;
    // Also chooses how draw_marker erases the old diamond.
    bool delayed = false;
    uint32_t start_tick = 0;
    Str255 message{};
};

progress_state g_state;
// Slot n holds the state that was current before level n opened. Slot 0 stays unused, hence the
// extra element.
progress_state g_stack[kProgressLevels + 1];
int16_t g_depth = 0;

bool has_window(const progress_state& s) {
    return s.window && s.window != kPending;
}

int16_t marker_position(uint16_t value) {
    // Scales 0..65535 to 0..200 pixels, starting 5 right of the track's left edge: 32768 * 201 >>
    // 16 is 100, and 65535 gives 200. The product needs 32 bits.
    return int16_t(g_state.track.left + 5 + ((int32_t(value) * kMarkerSteps) >> 16));
}

void visit_paint(const Rect& r, void*) {
    paint_rect(&r);
}
void visit_erase(const Rect& r, void*) {
    erase_rect(&r);
}

// The diamond 6 wide and 6 high standing on the track's bottom edge at x.
void build_marker(RgnHandle rgn, int16_t x, int16_t bottom) {
    static const int16_t half[6] = {1, 2, 3, 3, 2, 1};
    set_empty_region(rgn);
    RgnHandle row = new_region();
    if (!row) return;
    for (int16_t i = 0; i < 6; ++i) {
        // The rows run from bottom - 7 to bottom - 2, just above the track line at bottom - 1, so
        // erasing the diamond never cuts into the line.
        const int16_t y = int16_t(bottom - 7 + i);
        set_rect_region(row, int16_t(x - half[i]), y, int16_t(x + half[i]), int16_t(y + 1));
        union_region(rgn, row, rgn);
    }
    dispose_region(row);
}

void draw_marker() {
    if (g_depth <= 0 || !has_window(g_state) || !g_state.marker_region || !g_state.scratch) return;
    const int16_t p = marker_position(g_state.last_value);
    const int16_t shift = int16_t(p - g_state.marker);
    if (g_state.delayed) {
        // Only the part of the old diamond the new one leaves uncovered is erased: no flicker.
        copy_region(g_state.marker_region, g_state.scratch);
        offset_region(g_state.marker_region, shift, 0);
        diff_region(g_state.scratch, g_state.marker_region, g_state.scratch);
        visit_region_rects(g_state.scratch, visit_erase, nullptr);
    } else {
        visit_region_rects(g_state.marker_region, visit_erase, nullptr);
        offset_region(g_state.marker_region, shift, 0);
    }
    g_state.marker = p;
    set_fore_color24(0x000000);
    visit_region_rects(g_state.marker_region, visit_paint, nullptr);
}

void draw_track_item(WindowPtr dialog, int16_t) {
    // The track and the region belong to the innermost level, so the window of an enclosing level
    // gets no marker drawn while it is covered.
    if (g_depth <= 0 || dialog != g_state.window) return;
    saved_port keep;
    set_port(dialog);
    set_fore_color24(0x000000);
    move_to(g_state.track.left, int16_t(g_state.track.bottom - 1));
    line_to(int16_t(g_state.track.right - 1), int16_t(g_state.track.bottom - 1));
    visit_region_rects(g_state.marker_region, visit_paint, nullptr);
}

void open_window() {
    if (g_depth <= 0) return;
    // Cleared first so that a failure below leaves null instead of kPending: advance then does not
    // try again, and the operation runs on without a window.
    g_state.window = nullptr;
    WindowPtr dialog = open_dialog_at(kProgressDialog, nullptr, window_in_front(), kPlacePercent);
    if (!dialog) return;
    RgnHandle marker = new_region(), scratch = new_region();
    if (!marker || !scratch) {
        dispose_region(marker);
        dispose_region(scratch);
        close_dialog(dialog);
        return;
    }
    saved_port keep;
    set_port(dialog);
    int16_t kind = 0;
    Handle handle = nullptr;
    get_dialog_item(dialog, kProgressTrackItem, &kind, &handle, &g_state.track);
    set_dialog_item(dialog, kProgressTrackItem, user_item, draw_track_item, nullptr);
    // Has to be set before draw_dialog, because draw_track_item compares its dialog with it.
    g_state.window = dialog;
    g_state.marker_region = marker;
    g_state.scratch = scratch;
    // The region is built round x 0 to match this 0, so the first shift in draw_marker equals the
    // wanted position itself.
    g_state.marker = 0;
    build_marker(marker, 0, g_state.track.bottom);
    show_window(dialog);
    if (dialog->native) SetWindowLongPtrA(dialog->native, GWLP_USERDATA, LONG_PTR(kProgressWindowMark));
    draw_dialog(dialog);
}

} // namespace

void open_progress(ConstStringPtr message, bool delayed) {
    if (progress_suppressed) return;
    // Beyond the deepest level nothing is saved or replaced, so no shown window is ever lost track of.
    if (g_depth >= kProgressLevels) {
        ++g_depth;
        return;
    }
    ++g_depth;
    // Saved under the new depth, the same slot close_progress reads before it lowers the depth.
    g_stack[g_depth] = g_state;
    g_state = progress_state{};
    set_user_abort_latched(false);
    // Copies the length byte and the text, at most 256 bytes. The level keeps its own copy because
    // close_progress sets it as parameter text again when an inner level ends.
    if (message) std::memcpy(g_state.message, message, size_t(message[0]) + 1);
    set_param_texts(nullptr, nullptr, nullptr, g_state.message);
    g_state.delayed = delayed;
    g_state.start_tick = get_ticks();
    set_cursor_by_id(4, false);
    if (delayed)
        g_state.window = kPending;
    else
        open_window();
}

void start_progress(ConstStringPtr message) {
    open_progress(message, true);
}

namespace {

uint16_t g_requested = 0;

bool advance(uint16_t value, bool test_cancel) {
    if (progress_suppressed) return false;
    // Tested before the depth and the window, so cancelling also works while the window is pending
    // or no level is open.
    if (test_cancel && check_user_abort()) return true;
    if (g_depth <= 0) return false;
    if (g_state.window == kPending) {
        // Started at tick 1000, the window can open from tick 1091. Until then last_value stays 0,
        // so the first value after opening places the marker wherever the operation has got to.
        if (!ticks_reached(get_ticks(), g_state.start_tick + kProgressDelayTicks + 1) ||
            value >= kProgressLateValue)
            return false;
        open_window();
    }
    if (!has_window(g_state)) return false;
    // The window is drawn from here, not by the event loop: uncovered parts are repaired first, and the
    // port is touched only when something is drawn.
    if (g_state.window->update_region && !is_empty_region(g_state.window->update_region)) {
        saved_port keep;
        set_port(g_state.window);
        begin_window_update(g_state.window);
        draw_dialog(g_state.window);
        end_window_update(g_state.window);
    }
    if (value > g_state.last_value) {
        g_state.last_value = value;
        // One pixel stands for about 326 values, so many calls raise last_value without drawing:
        // 326 still maps to step 0, 327 to step 1.
        if (marker_position(value) != g_state.marker) {
            saved_port keep;
            set_port(g_state.window);
            draw_marker();
        }
    }
    return false;
}

} // namespace

bool set_progress(uint16_t value, bool test_cancel) {
    // One value shared by all levels; closing a level does not bring back an earlier one.
    if (!progress_suppressed && g_depth > 0) g_requested = value;
    return advance(value, test_cancel);
}

bool set_progress_fraction(double fraction, bool test_cancel) {
    // Not a number fails every ordinary comparison, so it needs its own test. After clamping, the
    // sum below stays under 65536 and fits: 0.5 becomes 32768 and 1.0 becomes 65535.
    if (std::isnan(fraction) || fraction > 1.0) fraction = 1.0;
    if (fraction < 0.0) fraction = 0.0;
    return set_progress(uint16_t(fraction * 65535.0 + 0.5), test_cancel);
}

void close_progress() {
    if (progress_suppressed || g_depth <= 0) return;
    // Levels past the deepest were only counted, so they are only counted down: at depth 16 this
    // returns to 15 with g_state untouched.
    if (g_depth > kProgressLevels) {
        --g_depth;
        return;
    }
    if (has_window(g_state)) {
        // Runs the marker to the end before the window goes. Calling advance directly leaves
        // g_requested at the caller's last value.
        advance(65535, true);
        close_dialog(g_state.window);
        dispose_region(g_state.marker_region);
        dispose_region(g_state.scratch);
    }
    g_state = g_stack[g_depth];
    --g_depth;
    set_param_texts(nullptr, nullptr, nullptr, g_state.message);
    // The enclosing window could not draw its marker while covered. Invalidating all of it makes
    // the next advance on that level redraw it, with the message just restored.
    if (has_window(g_state)) invalidate_window_rect(g_state.window, &g_state.window->port_rect);
}

int16_t progress_depth() {
    return g_depth;
}

WindowPtr progress_window() {
    return has_window(g_state) ? g_state.window : nullptr;
}

uint16_t progress_last_requested() {
    return g_requested;
}

uint16_t progress_value() {
    return g_state.last_value;
}

int16_t progress_marker_position() {
    return g_state.marker;
}

scoped_progress::scoped_progress(int16_t title_message) {
    Str255 title{};
    get_indexed_pstring(title, kMessageList, title_message);
    // The level copies the text, so the local title need not outlive the constructor.
    start_progress(title);
}
