/*
 * Runs a drag as a loop of shift, invalidate and redraw between the beginning and the commit of a
 * single undo record. Mouse distances become picture pixels through the inverse zoom, and their
 * sums are recorded once the loop ends.
 */
#include "DocumentWindows/wrapped_pattern_shift.h"

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/picture_shift.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/layer_invalidation.h"

void shift_pattern_tool(const event_record* event) {
    canvas* c = current_canvas;
    if (c == nullptr || event == nullptr || c->window == nullptr) return;
    auto* w = static_cast<layer_window*>(c->window);
    saved_port keep;
    set_port(w);
    const Rect whole{0, 0, c->height, c->width};
    set_user_abort_latched(false);
    const undo_record* before = newest_undo_record();
    begin_undo_rect(c, &whole, kShiftPatternOpcode);
    // A newest record that has not changed means none was begun; the drag then stops before
    // touching pixels it could not restore.
    if (newest_undo_record() == nullptr || newest_undo_record() == before) return;
    const Fixed inverse = get_inverse_zoom(c);
    Point last = event->where;
    int16_t total_dx = 0, total_dy = 0;
    // Each move shifts by the window distance in picture pixels and shows the result at once.
    for (Point mouse = last;;) {
        int16_t result = 0;
        wait_mouse_change(w, &mouse, &result);
        if (result != 5) break;
        // Adding 0x8000 rounds to the nearest pixel: 6 window pixels at zoom 2 (inverse 0x8000)
        // shift by 3.
        const auto dx = int16_t((int32_t(mouse.h - last.h) * inverse + 0x8000) >> 16);
        const auto dy = int16_t((int32_t(mouse.v - last.v) * inverse + 0x8000) >> 16);
        last = mouse;
        if (dx == 0 && dy == 0) continue;
        if (!shift_canvas_planes(c, dx, dy)) break;
        invalidate_canvas_rect_for_layer(c, nullptr, nullptr, false, true);
        draw_document_view(c, nullptr, nullptr);
        // Counted only after a successful shift, so the recorded totals match what was done.
        total_dx = int16_t(total_dx + dx);
        total_dy = int16_t(total_dy + dy);
    }
    commit_undo_record();
    record_shift_pattern(total_dx, total_dy);
    finish_pattern_shift(c);
}
