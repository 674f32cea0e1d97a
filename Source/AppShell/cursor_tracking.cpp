/*
 * Works out the cursor region, runs the hover work of idle passes and serves child windows. The
 * region functions share a table of six regions; until create_shell_regions has filled it,
 * update_cursor_region returns at once. Both update_cursor_region and track_mouse_idle leave the
 * window's own part to callbacks in its record, giving them the point relative to the window under
 * the pointer.
 */
#include "AppShell/cursor_tracking.h"

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Controls/cursor_manager.h"
#include "Controls/window_record.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/crop_tool.h"
#include "Palettes/palette_windows.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_marquee.h"

namespace {

constexpr int kShellRegionCount = 6;
RgnHandle g_regions[kShellRegionCount] = {};

} // namespace

bool create_shell_regions() {
    for (int i = 0; i < kShellRegionCount; ++i) {
        // On a failure the regions made so far stay in the table, and g_app.cursor_region is not
        // set.
        g_regions[i] = new_region();
        if (!g_regions[i]) return false;
    }
    copy_region(get_desktop_region(), g_regions[0]);
    g_app.cursor_region = g_regions[2];
    return true;
}

void free_shell_regions() {
    for (RgnHandle& r : g_regions) {
        dispose_region(r);
        r = nullptr;
    }
    // This pointer is an alias of g_regions[2], so it must be cleared along with the table.
    g_app.cursor_region = nullptr;
}

RgnHandle shell_region(int index) {
    return index >= 0 && index < kShellRegionCount ? g_regions[index] : nullptr;
}

// Asks the windows' records in list order for a region in their own coordinates. A claim of 1 is
// added to the accumulated region and the walk goes on; a claim of 2 makes that window's region
// the result at once; other answers are passed over.
void update_cursor_region(uint32_t point) {
    RgnHandle scratch = g_regions[1];
    RgnHandle out = g_regions[2];
    RgnHandle accumulated = g_regions[3];
    if (!scratch || !out || !accumulated) return;

    Point global = unpack_point(point);
    WindowPtr under = nullptr;
    find_window(global, &under);
    set_empty_region(accumulated);
    Point local{0, 0};
    if (under) {
        Point origin = port_global_origin(under);
        local = Point{int16_t(global.v - origin.v), int16_t(global.h - origin.h)};
    }

    window_record* head = window_list_head();
    if (head) {
        // The list is a ring whose head is not asked, so reaching the head again ends the walk.
        for (window_record* r = head->next; r != head; r = r->next) {
            if (!r->window) continue;
            copy_region(get_window_visible_region(r->window), scratch);
            if (is_empty_region(scratch)) continue;
            int16_t claim = r->cursor_region(r, local, r->window == under, out);
            if (claim != 1 && claim != 2) continue;
            Point origin = port_global_origin(r->window);
            // The callback's region is moved to global coordinates before it is returned or joined
            // with those of other windows.
            offset_region(out, origin.h, origin.v);
            if (claim == 2) return;
            union_region(accumulated, out, accumulated);
        }
    }
    // No window settled the matter, so the result is the desktop without the parts claimed by
    // windows.
    diff_region(get_desktop_region(), accumulated, out);
}

int16_t track_mouse_idle(event_record* event) {
    // The sleep starts long and is shortened by whatever needs frequent passes: 3 for a
    // selection's marquee, 17 over the front document or with a tip shown, 1 for a moving crop
    // outline. The tests for more than 16 keep the 17 from lengthening a 3.
    int16_t sleep = 100;
    WindowPtr front_doc = front_document_window();
    if (current_canvas && front_doc) {
        if (canvas_has_selection(current_canvas)) {
            Rect view_area;
            get_view_content_rect(current_canvas, &view_area);
            if (animate_marquee(g_app.marching_ants != 0, view_area)) g_app.marching_ants = 1;
            sleep = 3;
        }
        set_port(front_doc);
    }

    WindowPtr window = nullptr;
    int16_t part = find_window(event->where, &window);
    // The ghost stays only while the pointer is in the content of the front document.
    if (is_brush_ghost_shown() && !(part == in_content && window && window == front_doc)) erase_brush_ghost();

    if (palette_tooltips_on()) {
        if (!window || window != g_app.last_hover_window) {
            hide_palette_tooltip();
            // The pointer may have been on the tip itself, which is gone now: what lies under it.
            part = find_window(event->where, &window);
        }
        if (palette_tooltip_shown() && sleep > 16) sleep = 17;
    }

    if (current_tool_kind == tool_kind_crop) {
        if (animate_crop_outline()) sleep = 1;
    } else {
        erase_crop_outline();
    }

    g_app.last_mouse_point = event->where;

    if ((part == in_content || part == in_grow) && window) {
        if (window == front_doc && sleep > 16) sleep = 17;
        if (window_record* record = get_window_record(window)) {
            // Hover gets a copy in window coordinates; the caller's event keeps its global point.
            event_record local_event = *event;
            {
                saved_port keep;
                set_port(window);
                global_to_local(&local_event.where);
            }
            record->hover(record, &local_event);
        }
    } else {
        set_cursor_by_id(cursor_arrow, false);
    }

    // Stored at the end, so the tooltip test above compares with the window of the previous pass.
    g_app.last_hover_window = window;
    return sleep;
}

void update_child_window(WindowPtr window) {
    window_record* record = get_window_record(window);
    begin_window_update(window);
    set_port(window);
    event_record event{};
    event.kind = update_event;
    event.message = reinterpret_cast<uintptr_t>(window);
    // A window without a record draws nothing here, but its update is still begun and ended.
    if (record) record->update(record, &event);
    end_window_update(window);
}

bool document_window_min_size(HWND native, MINMAXINFO* minmax) {
    WindowPtr window = get_window_from_native(native);
    window_record* record = window ? get_window_record(window) : nullptr;
    // The kind flag is tested first, because kind_data is read as a document below.
    if (!record || !(record->kind_flags & wr_kind_document)) return false;
    canvas* doc = record->kind_data.document;
    if (!doc || !doc->full_size_only) return false;
    minmax->ptMinTrackSize.x = 737;
    minmax->ptMinTrackSize.y = 516;
    return true;
}

// Moves the record as well as the window, since list order decides which claim of 2
// update_cursor_region meets first.
void bring_window_record_to_front(WindowPtr window) {
    bring_window_to_front(window);
    auto* record = static_cast<window_record*>(get_window_user_data(window));
    if (record) move_record_behind_first(record);
}
