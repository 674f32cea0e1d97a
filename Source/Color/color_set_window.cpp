/*
 * Keeps one floating window over the current colour set and runs a modal dialog that searches the
 * set. The window, its record, scroll bar, layout, first row and selection live in g_list, and the
 * geometry helpers derive every rectangle from that state and the window's port. A change of the
 * set goes through build_color_set_list before drawing, because scrolling, hit testing and cell
 * rectangles read the layout it stores. Presses arrive through the window record's click callback,
 * are turned into an entry index and then pick, store or rename. Public functions first call
 * forget_window_if_gone, directly or through color_set_window, before they touch the window.
 */
#include "Color/color_set_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Base/menu_state.h"
#include "Base/random_generator.h"
#include "Color/apply_current_color.h"
#include "Color/color_set_edit.h"
#include "Color/color_set_grid.h"
#include "Color/color_set_options.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Controls/alerts.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/monitor_manager.h"
#include "Controls/scroll_steps.h"
#include "Controls/window_record.h"
#include "Network/network_session.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"
#include "Platform/DAR32_14/dar_text.h"

namespace {

constexpr int16_t kColorSetWindowDialog = 117;
constexpr int16_t kListItem = 1;
// Used for the view, the bar and the column count alike, so that cells never run under the bar.
constexpr int16_t kScrollBarWidth = 16;
constexpr int16_t kSessionRefusal = 521; // the networked session lets this user not change the picture

// Closing only hides the window, so the selection and first row outlive it.
struct color_set_window_state {
    WindowPtr window = nullptr;
    window_record* record = nullptr;
    ControlHandle bar = nullptr;
    color_set_list_layout layout;
    int16_t first_row = 0;
    // An entry index, not a place on screen: scrolling leaves it alone.
    int32_t selected = -1;
    // The previous press, for the list's double click.
    uint32_t last_when = 0;
    int32_t last_cell = -1;
    std::vector<uint32_t> speckles; // square width x square height pixels for the varied swatches
};
color_set_window_state g_list;

// Measured once, with the font current at the first call, so the caller must set the dialog font
// before it.
int16_t window_name_descent() {
    static int16_t descent = -1;
    if (descent < 0) descent = std::max<int16_t>(0, get_font_descent());
    return descent;
}

Rect content_rect() {
    if (!g_list.window) return Rect{};
    return g_list.window->port_rect;
}

// The window's content inset by 1, without the scroll bar at the right.
Rect view_rect() {
    Rect r = content_rect();
    // A port 200 wide from 0 gives a view from 1 to 183; the maximum keeps a very narrow window's
    // view empty instead of inverted.
    return Rect{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1),
                int16_t(std::max<int32_t>(r.left + 1, r.right - 1 - kScrollBarWidth))};
}

Rect bar_rect() {
    const Rect r = content_rect();
    return Rect{r.top, int16_t(r.right - kScrollBarWidth), r.bottom, r.right};
}

// Counts whole rows only: a view 100 high with cells of 30 gives 3. At least 1, so that paging and
// selecting still work in a tiny window.
int16_t visible_list_rows() {
    const Rect v = view_rect();
    return int16_t(std::max(1, (v.bottom - v.top) / std::max<int16_t>(g_list.layout.cell_height, 1)));
}

int16_t list_scroll_maximum() {
    return int16_t(std::max(0, g_list.layout.rows - visible_list_rows()));
}

// Leaves 8 pixels free at each side; without a monitor rectangle the stand-by size gives 1024 - 16
// = 1008.
int32_t screen_width() {
    const Rect* m = MonitorManager::Instance().GetMonitorRect(0);
    const Rect r = m ? *m : Rect{0, 0, 768, 1024};
    return (r.right - 8) - (r.left + 8);
}

void set_shown_state(bool shown) {
    set_command_enabled(command_group_color_set_palette_shown, shown ? 1 : 0);
}

// Serves both as the dialog item's drawing procedure and as a direct call from redraw_window, so
// it sets port and clip itself.
void draw_list(WindowPtr dialog, int16_t) {
    if (dialog != g_list.window) return;
    saved_port keep;
    set_port(dialog);
    const Rect view = view_rect();
    saved_clip clip;
    set_clip_rect(&view);
    set_back_color24(0xFFFFFF);
    erase_rect(&view);
    const int16_t rows = visible_list_rows();
    // Runs one row past the whole ones, to fill the part of a row left at the bottom; the clip
    // cuts it off at the view's edge.
    for (int32_t k = 0; k <= rows; ++k)
        for (int32_t c = 0; c < g_list.layout.columns; ++c) {
            const int32_t index = (g_list.first_row + k) * g_list.layout.columns + c;
            if (index >= g_color_set.count) break;
            draw_color_set_cell(index, color_set_window_cell_rect(index), index == g_list.selected);
        }
    // The bar lies outside the view, so the list's clip has to go before it is drawn.
    set_clip_rect(nullptr);
    if (g_list.bar) draw_control(g_list.bar);
}

void redraw_window() {
    if (!g_list.window) return;
    draw_list(g_list.window, kListItem);
}

// Sets first_row and the bar's value together, so that they agree, and redraws; callers may pass a
// row out of range.
void scroll_to(int16_t row) {
    const int16_t value = int16_t(std::clamp<int32_t>(row, 0, list_scroll_maximum()));
    g_list.first_row = value;
    if (g_list.bar) set_control_value(g_list.bar, value);
    redraw_window();
}

// A page is one row less than what is visible, so that one row of the old page stays in sight: 5
// visible rows move by 4.
void list_scroll_action(ControlHandle bar, int16_t part) {
    const int16_t page = int16_t(std::max(1, visible_list_rows() - 1));
    int32_t step = 0;
    if (!row_scroll_step(part, page, &step)) return;
    scroll_to(int16_t(std::clamp<int32_t>(get_control_value(bar) + step, 0, 0x7FFF)));
}

// The window's list, made again for the set's present layout.
void build_color_set_list() {
    // The layout comes first: the scroll maximum and the visible rows below are computed from it.
    g_list.layout = color_set_list_layout_for(screen_width());
    const size_t pixels = size_t(std::max<int16_t>(g_color_set.square_width, 1)) *
                          size_t(std::max<int16_t>(g_color_set.square_height, 1));
    // One buffer serves all varied swatches in turn; draw_color_set_cell uses it only if its size
    // matches the square.
    g_list.speckles.assign(pixels, 0);
    if (g_list.selected >= g_color_set.count) g_list.selected = -1;
    const Rect bar = bar_rect();
    // The bar is made once and kept through later rebuilds, which only change its range, highlight
    // and value.
    if (!g_list.bar)
        g_list.bar = new_control(g_list.window, &bar, nullptr, true, 0, 0, 0, scroll_bar_definition, 0);
    if (g_list.bar) {
        set_control_maximum(g_list.bar, list_scroll_maximum());
        set_control_highlight(g_list.bar, list_scroll_maximum() > 0 ? control_active : control_inactive);
    }
    // A set with fewer rows can leave the old first row past the end, so it is clamped again
    // before the bar shows it.
    g_list.first_row = int16_t(std::clamp<int32_t>(g_list.first_row, 0, list_scroll_maximum()));
    if (g_list.bar) set_control_value(g_list.bar, g_list.first_row);
    set_dialog_item(g_list.window, kListItem, user_item, draw_list, nullptr);
}

void window_closed(window_record*) {
    close_color_set_window();
}

void window_pressed(window_record*, event_record* event) {
    click_color_set_window(event);
}

// The window went with all the others (as at quit): its records must not reach it.
void forget_window_if_gone() {
    if (!g_list.window) return;
    // The id is read only after the pointer is known to be a dialog window.
    if (is_dialog_window(g_list.window) && get_dialog_id(g_list.window) == kColorSetWindowDialog) return;
    g_list.record = nullptr;
    g_list.bar = nullptr;
    g_list.window = nullptr;
    color_set_palette_window = nullptr;
}

// The entry of the cell at a local point of the list, or -1.
int32_t cell_at(Point local) {
    const Rect view = view_rect();
    if (local.v < view.top || local.v >= view.bottom || local.h < view.left || local.h >= view.right)
        return -1;
    const int32_t column = (local.h - view.left) / std::max<int16_t>(g_list.layout.cell_width, 1);
    // Space right of the last column belongs to no cell; without this test it would count as the
    // start of the next row.
    if (column >= g_list.layout.columns) return -1;
    const int32_t row =
        (local.v - view.top) / std::max<int16_t>(g_list.layout.cell_height, 1) + g_list.first_row;
    // With cells 20 by 30, 8 columns, first row 3 and a view from (1, 1), the point h 45, v 65 is
    // column 2, row 2 + 3 = 5, entry 42.
    const int64_t index = int64_t{row} * g_list.layout.columns + column;
    return index < g_color_set.count ? int32_t(index) : -1;
}

} // namespace

color_set_list_layout color_set_list_layout_for(int32_t width) {
    color_set_list_layout l;
    l.cell_width =
        int16_t(std::clamp<int32_t>(int32_t{g_color_set.square_width} + g_color_set.spacing, 1, 0x7FFF));
    l.cell_height = int16_t(std::clamp<int32_t>(
        int32_t{g_color_set.spacing} + g_color_set.square_height + g_color_set.text_height, 1, 0x7FFF));
    // The scroll bar's width is taken off first: width 1008 and cells 17 wide give 992 / 17 = 58
    // columns at most.
    const int32_t fit = (width - kScrollBarWidth) / l.cell_width;
    // At least 1 column even when a single cell is too wide, since the row count divides by it.
    l.columns = int16_t(std::clamp<int32_t>(std::min<int32_t>(g_color_set.columns, fit), 1, 0x7FFF));
    const int32_t count = std::max<int16_t>(g_color_set.count, 0);
    // Rounds up, so a part-filled last row counts: 100 entries in 16 columns give 115 / 16 = 7
    // rows. An empty set gives 0.
    l.rows = int16_t((count + l.columns - 1) / l.columns);
    return l;
}

WindowPtr color_set_window() {
    forget_window_if_gone();
    return g_list.window;
}

void open_color_set_window(bool show) {
    forget_window_if_gone();
    bool shown = show;
    if (!g_list.window) {
        WindowPtr w = load_dialog(kColorSetWindowDialog, nullptr, window_in_front());
        auto* record = w ? new (std::nothrow) window_record{} : nullptr;
        if (!record) {
            // If only the record could not be made, the dialog is closed again, so g_list never
            // holds a window without its record.
            if (w) close_dialog(w);
            report_error(message_out_of_memory);
            return;
        }
        init_window_record(record, wr_kind_color_set_dialog);
        window_record* head = window_list_head();
        // The record joins the window list only when the list has a head with both links set.
        if (record->attach && head && head->next && head->prev) record->attach(record, w);
        record->window = w;
        record->close = window_closed;
        record->click = window_pressed;
        set_window_user_data(w, record);
        g_list.window = w;
        g_list.record = record;
        color_set_palette_window = w;
    } else {
        // An existing window keeps its own visibility and the argument is ignored. It is hidden
        // while the list is rebuilt and then shown with the new layout.
        shown = g_list.window->visible;
        hide_window(g_list.window);
    }
    build_color_set_list();
    if (shown) show_color_set_window();
}

void rebuild_color_set_window_list() {
    if (!color_set_window()) return;
    build_color_set_list();
    redraw_window();
}

void show_color_set_window() {
    // Passing false keeps the two functions from calling each other without end: a new window is
    // then built but not shown. It can still fail, hence the next test.
    if (!color_set_window()) open_color_set_window(false);
    if (!g_list.window) return;
    show_window(g_list.window);
    if (g_list.record) g_list.record->shown = 1;
    set_shown_state(true);
    redraw_window();
}

void close_color_set_window() {
    // color_set_window also clears the record pointer of a window that is gone, so this must come
    // before the record is used below.
    if (color_set_window() && g_list.window->visible) hide_window(g_list.window);
    if (g_list.record) g_list.record->shown = 0;
    set_shown_state(false);
}

int32_t color_set_window_selection() {
    return g_list.selected;
}

int16_t color_set_window_first_row() {
    return g_list.first_row;
}

// The inverse of cell_at: entry 42 in 8 columns with first row 3 is row 2, column 2, so cells 20
// by 30 put it at left 41, top 61. Rows scrolled off above get negative tops, and the clamp keeps
// far ones within a Rect's 16 bits.
Rect color_set_window_cell_rect(int32_t index) {
    const Rect view = view_rect();
    const int32_t columns = std::max<int16_t>(g_list.layout.columns, 1);
    const int32_t row = index / columns - g_list.first_row, column = index % columns;
    const int32_t top = view.top + row * g_list.layout.cell_height,
                  left = view.left + column * g_list.layout.cell_width;
    auto at = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32767, 32767)); };
    return Rect{at(top), at(left), at(top + g_list.layout.cell_height), at(left + g_list.layout.cell_width)};
}

void select_color_set_window_cell(int32_t index) {
    if (!color_set_window() || index < 0 || index >= g_color_set.count) return;
    g_list.selected = index;
    const int32_t row = index / std::max<int16_t>(g_list.layout.columns, 1);
    const int16_t rows = visible_list_rows();
    // Scrolls no further than needed: a row above becomes the first, a row below the last whole
    // one. With first row 3 and 5 visible, row 9 scrolls to 5. scroll_to redraws by itself, so
    // only the last branch does it here.
    if (row < g_list.first_row)
        scroll_to(int16_t(row));
    else if (row >= g_list.first_row + rows)
        scroll_to(int16_t(row - rows + 1));
    else
        redraw_window();
}

uint32_t varied_swatch_color(uint32_t color, int32_t hue, int32_t saturation, int32_t value) {
    const uint32_t hsl = rgb_to_hsl(color & 0xFFFFFF);
    // Fractions of 1 as 16.16.
    int64_t h = int64_t(hsl >> 24 & 0xFF) * 65536 / 256;
    // Saturation and lightness divide by 255, so that a full byte is exactly 1; hue divides by
    // 256, because it goes round and 256 would be 0 again.
    int64_t s = int64_t(hsl >> 16 & 0xFF) * 65536 / 255;
    int64_t l = int64_t(hsl >> 8 & 0xFF) * 65536 / 255;
    auto vary = [](int64_t* part, int32_t v) {
        // A part without variability takes no random number. Otherwise a word of 0 subtracts all
        // of v, 32768 changes nothing and 49152 adds half of v.
        if (v <= 0) return;
        const int64_t r = random_word();
        *part += ((2 * r - 65536) * v) / 65536;
    };
    vary(&h, hue);
    vary(&s, saturation);
    vary(&l, value);
    // Hue wraps round, so -1000 becomes 64536, while saturation and lightness stop at their ends.
    while (h < 0)
        h += 65536;
    while (h > 65536)
        h -= 65536;
    s = std::clamp<int64_t>(s, 0, 65536);
    l = std::clamp<int64_t>(l, 0, 65536);
    // Adding 32768 rounds to the nearest step. A hue of 65536 gives 256, which the mask turns into
    // 0, the same hue; the other two reach 255 at most and need no mask.
    const uint32_t hb = uint32_t((h * 256 + 32768) / 65536) & 0xFF;
    const uint32_t sb = uint32_t((s * 255 + 32768) / 65536), lb = uint32_t((l * 255 + 32768) / 65536);
    return hsl_to_rgb(hb << 24 | sb << 16 | lb << 8) & 0xFFFFFF;
}

void draw_color_set_cell(int32_t index, const Rect& cell, bool selected) {
    color_set_entry e;
    // An entry that cannot be read, or whose name offset lies beyond the entries' data, draws
    // nothing.
    if (!color_set_entry_at(index, &e) ||
        int64_t{e.name_offset} >= int64_t{get_handle_size(g_color_set.entries)})
        return;
    set_back_color24(0xFFFFFF);
    erase_rect(&cell);
    const int16_t sw = std::max<int16_t>(g_color_set.square_width, 1),
                  sh = std::max<int16_t>(g_color_set.square_height, 1);
    const Rect swatch{cell.top, cell.left, int16_t(std::min(cell.top + sh, 32767)),
                      int16_t(std::min(cell.left + sw, 32767))};
    const bool varied = e.hue != 0 || e.saturation != 0 || e.value != 0;
    // The copy reads exactly sh x sw pixels, so a buffer of another size falls back to the plain
    // colour. Each pixel is drawn at random anew on every redraw.
    if (varied && g_list.speckles.size() == size_t(sw) * size_t(sh)) {
        for (uint32_t& p : g_list.speckles)
            p = varied_swatch_color(e.color, e.hue, e.saturation, e.value);
        copy_pixels_to_port(g_list.speckles.data(), sh, sw, swatch.left, swatch.top);
    } else {
        set_fore_color24(e.color & 0xFFFFFF);
        paint_rect(&swatch);
    }
    if (selected) {
        // Flipping the top bit of each component keeps the frame visible on any colour: black gets
        // 0x808080, and 0x7F7F7F gets white.
        set_fore_color24((e.color ^ 0x808080) & 0xFFFFFF);
        pen_size(2, 2);
        frame_rect(&swatch);
        pen_size(1, 1);
    }
    if (g_color_set.text_height >= 7 && g_color_set.square_width >= 5) {
        const Rect name{swatch.bottom, swatch.left,
                        int16_t(std::min(swatch.bottom + g_color_set.text_height, 32767)), swatch.right};
        set_dialog_font();
        const int16_t descent = window_name_descent();
        const std::string text = color_set_entry_name(index);
        Str255 p{};
        // A Pascal string: the first byte holds the length, so longer names are cut at 255 bytes
        // before the width is fitted.
        p[0] = uint8_t(std::min<size_t>(text.size(), 255));
        std::memcpy(p + 1, text.data(), p[0]);
        truncate_pstring_to_width(p, int16_t(name.right - name.left));
        saved_clip keep;
        set_clip_rect(&name);
        erase_rect(&name);
        set_fore_color24(0);
        const int16_t width = get_pstring_width(p);
        // Centres the name, a strip from 1 to 41 with text 15 wide starting at 14, and lifts the
        // baseline above the bottom so that descenders fit.
        move_to(int16_t((name.left + name.right - width + 1) / 2), int16_t(name.bottom - (descent + 1)));
        draw_string(p);
        text_font(0);
        set_text_size(12);
    }
    set_fore_color24(0);
}

void click_color_set_window(event_record* event) {
    if (!event || !color_set_window()) return;
    // Tested before anything else, so a refusing session stops scrolling and picking too, not just
    // changes to the set.
    if (!can_edit_in_session()) {
        report_error(kSessionRefusal);
        return;
    }
    if (event->kind != mouse_down_event) return;
    saved_port keep;
    set_port(g_list.window);
    const Point local = event->where;
    const Rect bar = bar_rect();
    if (g_list.bar && local.h >= bar.left && local.h < bar.right && local.v >= bar.top &&
        local.v < bar.bottom) {
        const int16_t part = track_scroll_bar(g_list.bar, local, list_scroll_action);
        // The other parts scroll through list_scroll_action while the button is held; after a
        // thumb drag the row is taken from the bar.
        if (part == in_thumb) scroll_to(get_control_value(g_list.bar));
        return;
    }
    const int32_t index = cell_at(local);
    if (index < 0) return;
    // Both presses must hit the same entry, so two quick clicks on neighbouring cells only pick.
    const bool twice = g_list.last_cell == index &&
                       ticks_between(g_list.last_when, event->when) <= int32_t(get_double_click_time());
    g_list.last_when = event->when;
    g_list.last_cell = index;
    g_list.selected = index;
    redraw_window();
    if (event->modifiers & option_key) {
        if (g_color_set.locked)
            g_color_set.modified = 1;
        else
            store_current_color_in_entry_by_click(index);
        return;
    }
    pick_color_set_entry(index);
    if (twice) {
        // Forgets the cell, so that a third quick press does not count as another double click.
        g_list.last_cell = -1;
        rename_color_set_entry(index);
    }
}

int32_t find_swatch_by_name(const std::string& text) {
    int32_t found = -1;
    size_t fewest = 0;
    for (int32_t i = 0; i < g_color_set.count; ++i) {
        const std::string name = color_set_entry_name(i);
        if (name.find(text) == std::string::npos) continue;
        // Cannot go below zero, since the name contains the text. For "red", "reddish" (4 extra)
        // wins over "dark red" (5).
        const size_t extra = name.size() - text.size();
        if (found < 0 || extra < fewest) {
            found = i;
            fewest = extra;
        }
    }
    return found;
}

namespace {

constexpr int16_t kFindSwatchDialog = 133;
// The two radio items must stay adjacent: they are set as a run of 2 from kByName.
constexpr int16_t kFindOk = 1, kFindCancel = 2, kByName = 3, kByColor = 4, kFindText = 5, kFindButton = 6,
                  kFoundName = 7;

} // namespace

void find_swatch_dialog() {
    WindowPtr dialog = open_centered_dialog(kFindSwatchDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return;
    // OK stays off until a search has found something.
    set_dialog_item_enabled(dialog, kFindOk, false);
    choose_dialog_radio(dialog, kByName, 2, kByColor - kByName);
    set_dialog_item_string(dialog, kFindText, "");
    set_dialog_item_string(dialog, kFoundName, "");
    show_modal_dialog(dialog);
    select_dialog_field(dialog, kFindText);
    set_modal_menu_state(true);
    // Must agree with the radio button chosen above.
    bool by_name = false;
    // Changed only by the Find button, so OK takes the swatch whose name is shown.
    int32_t found = -1;
    for (;;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        if (item == kFindCancel) break;
        if (item == kFindOk) {
            if (found < 0) continue;
            color_set_entry e;
            if (color_set_entry_at(found, &e)) {
                take_edited_color(e.color & 0xFFFFFF);
                select_palette_swatch(found);
                select_color_set_window_cell(found);
            }
            break;
        }
        // Touching the text field switches to the search by name as well, without a click on its
        // radio button.
        if (item == kByName || item == kFindText) {
            by_name = true;
            choose_dialog_radio(dialog, kByName, 2, 0);
        } else if (item == kByColor) {
            by_name = false;
            choose_dialog_radio(dialog, kByName, 2, kByColor - kByName);
        } else if (item == kFindButton) {
            bool exact = false;
            found = by_name ? find_swatch_by_name(dialog_item_string(dialog, kFindText))
                            : find_nearest_color_index(edited_color(), &exact);
            set_dialog_item_string(dialog, kFoundName,
                                   found < 0 ? std::string() : color_set_entry_name(found));
            set_dialog_item_enabled(dialog, kFindOk, found >= 0);
        }
    }
    // Every way out of the loop ends here, so the modal menu state is undone.
    set_modal_menu_state(false);
    close_dialog(dialog);
}
