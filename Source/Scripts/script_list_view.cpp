/*
 * Keeps track of which script is listed, which of its rows are in view and which are marked.
 * Selected and opened marks are bits in the script's own tokens, so changing them is a writable
 * walk over the script, and counting rows or finding the selection is a read-only one. The walks
 * pass their orders and results through file-level variables, so one must finish before the next
 * is set up. Scrolling, listing and following playback change the state first and then ask for a
 * redraw of the list element.
 */
#include "Scripts/script_list_view.h"

#include <algorithm>

#include "Base/menu_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_state.h"
#include "Scripts/recording_control.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_palette_controls.h"
#include "Controls/cursor_manager.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"

// -1 while no script is listed; the walks and mark changes here then do nothing.
int16_t listed_script = -1;
// Row last marked by follow_playback, -1 for none.
int16_t highlighted_row = -1;
int32_t first_visible_row = 0;
int16_t visible_rows = 8;
// Above 0, the walk ends at this position, so a script still being recorded is read just as far as
// it was written when it was listed.
int32_t recorded_length = 0;
uint8_t has_selection = 0;

namespace {

// State of the mark-changing walks.
int32_t g_target_row = -1;
uint16_t g_set_bits = 0;
uint16_t g_flip_bits = 0;
uint16_t g_clear_bits = 0;
bool g_changed = false;
int32_t g_count = 0;
int32_t g_first_row = -1;
int32_t g_first_position = -1;

// Rows of these two kinds have a token header with a field for marks; at other rows, writing at
// position + 2 would change parameter data.
bool carries_marks(const param_description* row) {
    return row->kind == param_kind_command || row->kind == param_kind_value_slot;
}

// Rewrites the extra field of the row's token header in place; the walk reads on from where it was.
bool change_marks(const param_description* row, uint16_t set, uint16_t flip, uint16_t clear) {
    // Works within the running walk's session, which must have been opened for writing. The clear
    // bits are applied last and so win over set and flip. True also when the marks were already as
    // wanted and nothing was written.
    script_session* s = param_walk_session();
    if (!s || !(s->flags & session_writing)) return false;
    const int32_t back = session_get_position(s);
    uint16_t extra = 0;
    bool done = false;
    if (session_set_position(s, row->position + 2) &&
        session_get_bytes(s, &extra, 2, script_data_short) == session_read_ok) {
        const uint16_t changed = uint16_t(((extra | set) ^ flip) & ~clear);
        done = changed == extra;
        if (!done && session_set_position(s, row->position + 2)) {
            session_put_bytes(s, &changed, 2, script_data_short);
            done = s->write_error == noErr;
        }
    }
    // The walk goes on reading from this session, so its position is put back after a failure as
    // well.
    session_set_position(s, back);
    return done;
}

bool mark_target_row(const param_description* row, int16_t number) {
    if (number != g_target_row || !carries_marks(row)) return true;
    g_changed = change_marks(row, g_set_bits, g_flip_bits, 0);
    param_walk_stop = 1;
    return true;
}

bool mark_every_row(const param_description* row, int16_t) {
    if (!carries_marks(row)) return true;
    const bool selected = (row->flags & param_row_selected) != 0;
    // Rows already in the wanted state are skipped. change_marks stands before the || because the
    // other order would stop calling it after the first changed row.
    if ((g_set_bits && !selected) || (g_clear_bits && selected))
        g_changed = change_marks(row, g_set_bits, 0, g_clear_bits) || g_changed;
    return true;
}

bool count_selected(const param_description* row, int16_t number) {
    if (!carries_marks(row) || !(row->flags & param_row_selected)) return true;
    if (g_count++ == 0) {
        g_first_row = number;
        g_first_position = row->position;
    }
    return true;
}

int32_t g_play_position = 0;
int32_t g_play_row = -1;

// Unmarks the previously played row if it starts before the play position, then marks the first
// row at or after it and stops. With rows at 0, 40 and 100 and a position of 60, the mark moves
// from 40 to 100.
bool mark_next_played_row(const param_description* row, int16_t number) {
    if (!carries_marks(row)) return true;
    if (number == highlighted_row && row->position < g_play_position)
        change_marks(row, 0, 0, token_row_selected);
    if (row->position >= g_play_position) {
        change_marks(row, token_row_selected, 0, 0);
        g_play_row = number;
        param_walk_stop = 1;
    }
    return true;
}

bool mark_one_row(int32_t row, uint16_t set, uint16_t flip) {
    if (listed_script < 0 || row < 0) return false;
    g_target_row = row;
    g_set_bits = set;
    g_flip_bits = flip;
    g_changed = false;
    walk_listed_script(mark_target_row, true);
    g_target_row = -1;
    return g_changed;
}

// Leaves g_changed set for deselect_all_script_list_rows to read.
void mark_every(uint16_t set, uint16_t clear) {
    if (listed_script < 0) return;
    g_set_bits = set;
    g_clear_bits = clear;
    g_changed = false;
    walk_listed_script(mark_every_row, true);
    g_set_bits = g_clear_bits = 0;
}

} // namespace

int16_t walk_listed_script(bool (*callback)(const param_description* row, int16_t number), bool writable) {
    if (listed_script < 0) return -1;
    // The end position is shared by walks in general, so the caller's value is kept and put back.
    const int32_t outer_end = param_walk_end_position;
    param_walk_end_position = recorded_length > 0 ? recorded_length : -1;
    const int16_t rows = walk_script(listed_script, callback, 1, writable);
    param_walk_end_position = outer_end;
    return rows;
}

int32_t total_script_list_rows() {
    if (listed_script < 0) return 0;
    // Counts by walking the script with no callback, so the cost grows with the script. A failed
    // walk counts as 0 rows.
    return std::max<int32_t>(0, walk_listed_script(nullptr, false));
}

void refresh_script_list(bool recompute) {
    if (recompute) {
        clamp_first_visible_row();
        redraw_element(kElementScriptList, false);
    }
    int32_t count = 0, first_row = 0, first_position = 0;
    has_selection = find_selected_rows(&count, &first_row, &first_position) ? 1 : 0;
    update_last_effect_items();
}

// Keeps the last page full: with 20 rows, 8 visible and the first at 15, the list moves back to
// 12. A script shorter than the list stays at 0 without a redraw.
void clamp_first_visible_row() {
    const int32_t total = total_script_list_rows();
    if (first_visible_row + visible_rows <= total && first_visible_row >= 0) return;
    const int32_t clamped = std::max<int32_t>(total - visible_rows, 0);
    if (clamped == first_visible_row) return;
    first_visible_row = clamped;
    redraw_element(kElementScriptList, false);
}

// Puts a row that is out of view near the middle. With 8 visible of 30, row 20 gives a first row
// of 16, row 2 gives 0 and row 28 gives 22. True tells the caller to redraw, which is not done
// here.
bool scroll_script_list_to_row(int32_t row) {
    if (row >= first_visible_row && row < first_visible_row + visible_rows) return false;
    const int32_t total = total_script_list_rows();
    const int32_t half = visible_rows / 2;
    int32_t first = row - half;
    if (row < half)
        first = 0;
    else if (row > total - half)
        first = total - visible_rows;
    first_visible_row = std::max<int32_t>(first, 0);
    return true;
}

void resize_script_list(int16_t list_height) {
    // A partly fitting row is not counted, and at least one row is kept however low the list is.
    visible_rows = int16_t(std::max(1, (list_height - 1) / kScriptListRowHeight));
    clamp_first_visible_row();
    redraw_element(kElementScriptList, false);
}

bool script_list_scroll_click(int16_t part, int32_t thumb_value) {
    int32_t value = first_visible_row;
    switch (part) {
    case kScrollUpArrow:
        value -= 1;
        break;
    case kScrollDownArrow:
        value += 1;
        break;
    case kScrollPageUp:
        // A page is one row less than the list shows, so one row stays in view: with 8 visible,
        // the first row goes from 0 to 7.
        value -= std::max<int32_t>(1, visible_rows - 1);
        break;
    case kScrollPageDown:
        value += std::max<int32_t>(1, visible_rows - 1);
        break;
    case kScrollThumb:
        value = thumb_value;
        break;
    default:
        return false;
    }
    const int32_t last = std::max<int32_t>(0, total_script_list_rows() - visible_rows);
    value = std::clamp<int32_t>(value, 0, last);
    if (value == first_visible_row) return false;
    first_visible_row = value;
    redraw_element(kElementScriptList, false);
    return true;
}

// max is the full row count, not the last possible first row; script_list_scroll_click takes the
// page off when it clamps.
void script_list_scroll_metrics(int32_t* min, int32_t* value, int32_t* page, int32_t* max) {
    *min = 0;
    *value = first_visible_row;
    *page = visible_rows;
    *max = total_script_list_rows();
}

bool toggle_script_list_row(int32_t row) {
    return mark_one_row(row, 0, token_row_opened);
}

// Adds to the selection: other rows keep their marks, and has_selection and the drawing are left
// to the caller.
bool select_script_list_row(int32_t row) {
    return mark_one_row(row, token_row_selected, 0);
}

void deselect_all_script_list_rows() {
    mark_every(0, token_row_selected);
    if (g_changed) redraw_element(kElementScriptList, false);
    has_selection = 0;
}

void select_all_script_list_rows() {
    mark_every(token_row_selected, 0);
    refresh_script_list(false);
}

// With nothing selected the results are 0, -1 and -1, so the outputs are set in either case.
bool find_selected_rows(int32_t* count, int32_t* first_row, int32_t* first_position) {
    g_count = 0;
    g_first_row = g_first_position = -1;
    if (listed_script >= 0) walk_listed_script(count_selected, false);
    *count = g_count;
    *first_row = g_first_row;
    *first_position = g_first_position;
    return g_count > 0;
}

// Shows the playing script in the list and moves the mark to the command about to be played,
// switching scripts if another one was listed.
void follow_playback() {
    if (!playback_stack || !playback_stack->session) return;
    script_session* played = playback_stack->session;
    // The list shows scripts of the script library only.
    if (played->kind != session_kind_library_script) return;
    if (listed_script != played->entry) {
        listed_script = played->entry;
        recorded_length = 0;
        first_visible_row = 0;
        highlighted_row = -1;
        if (walk_listed_script(nullptr, false) < 0) {
            close_script_list();
            return;
        }
        // Selection marks are stored in the script, so old ones are removed before the play mark
        // is set.
        deselect_all_script_list_rows();
    }
    g_play_position = session_get_position(played);
    g_play_row = -1;
    walk_listed_script(mark_next_played_row, true);
    if (g_play_row >= 0 && scroll_script_list_to_row(g_play_row)) refresh_script_list(true);
    // Set after the walk, because mark_next_played_row needs the old row to unmark it. It becomes
    // -1 when no row is left to play.
    highlighted_row = int16_t(g_play_row);
    redraw_element(kElementScriptList, false);
}

void close_script_list() {
    listed_script = -1;
    highlighted_row = -1;
    redraw_element(kElementScriptList, false);
}

// The new number is set first because the test walk reads it. If that walk fails the list is
// closed; it does not go back to the script listed before.
bool list_script(int16_t number) {
    listed_script = number;
    highlighted_row = -1;
    first_visible_row = 0;
    // The script being recorded is listed as far as it is written.
    recorded_length = 0;
    if (current_recording && current_recording->kind == script_storage_kind &&
        script_storage_kind == session_kind_library_script && current_recording->entry == number)
        recorded_length = session_get_position(current_recording);
    if (walk_listed_script(nullptr, false) < 0) {
        close_script_list();
        return false;
    }
    refresh_script_list(true);
    return true;
}

// A negative choice leaves the list as it was.
bool open_script_in_list() {
    constexpr int16_t kOpenTitle = 157, kOpenButton = 468;
    const int16_t number = choose_script(kOpenButton, kOpenTitle);
    if (number < 0) return false;
    set_cursor_by_id(cursor_watch, false);
    return list_script(number);
}

bool new_script_in_list() {
    int16_t number = -1;
    if (!new_empty_script(&number)) return false;
    refresh_script_selector();
    return list_script(number);
}
