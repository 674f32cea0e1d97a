/*
 * Draws a scrolling list of items in a palette rectangle and turns presses into selection, drag
 * and double-click calls that subclasses override. Items are numbered from 1 and rows from 0;
 * first_row, columns and cell_size place the cells, and ItemAt and DrawItem must use them alike or
 * clicks land on the wrong cell. Click redraws the two cells concerned, reports the new selection,
 * follows the mouse until release and then calls the handlers. Changing the view mode resets the
 * layout, scrolls to the current item and saves the mode.
 */
#include "Controls/palette_lists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Base/user_abort.h"
#include "Controls/alpha_blit.h"
#include "Controls/drop_down_list.h"
#include "Controls/pixmap32.h"
#include "Controls/preference_resources.h"
#include "Controls/text_in_rect.h"
#include "Palettes/window_outline.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_mouse_tracking.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr uint32_t kGrey = 0x999999;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint16_t kModifierMask = 0x1B00;
constexpr uint16_t kControlOnly = 0x1000;
constexpr unsigned char kViewModeName[] = "\x04"
                                          "PRTS";

// Rounds up for counts of zero or more: 11 items in 5 columns give (11 + 4) / 5 = 3 rows. A
// divisor of zero or less gives 0.
int32_t ceil_div(int32_t a, int32_t b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

// The layer window whose port this is, or null.
WindowPtr window_of_port(GrafPtr port) {
    for (WindowPtr w = get_window_list(); w; w = w->next)
        if (static_cast<GrafPtr>(w) == port) return w;
    return nullptr;
}

// The right and bottom edges are outside, so an all-zero rectangle contains no point.
bool contains(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

} // namespace

CListBuddy::CListBuddy() = default;

// The list owns its items, but deleting an item does not free its data handle; a subclass has to
// do that before this destructor runs.
CListBuddy::~CListBuddy() {
    for (CListItem* item : items)
        delete item;
    items.clear();
}

// Number 0, the value of current when nothing is selected, gives null like any other number out of
// range.
const CListItem* CListBuddy::Item(int16_t n) const {
    if (n < 1 || n > Count()) return nullptr;
    return items[size_t(n - 1)];
}

// With 5 columns, 35-pixel cells and first_row 2, a point 70 right and 40 down has step 34, column
// ceil(70 / 34) = 3 and row 40 / 34 = 1, so item 3 + 5 * (2 + 1) = 18. Points over the scroll bar
// give -1.
int16_t CListBuddy::ItemAt(const Rect* rect, Point local) const {
    if (!rect) return -1;
    const Rect hit{rect->top, rect->left, rect->bottom, int16_t(rect->right - kListScrollBarWidth)};
    if (!contains(hit, local)) return -1;
    int32_t dh = local.h - rect->left, dv = local.v - rect->top;
    // A distance of 0 would round up to column 0, which is the last item of the row above.
    if (dh == 0) dh = 1;
    if (dv == 0) dv = 1;
    const int32_t step = std::max(1, cell_size - 1);
    const int32_t column = columns < 2 ? 1 : ceil_div(dh, step);
    return int16_t(column + columns * (first_row + dv / step));
}

void CListBuddy::GetScrollInfo(int16_t* minimum, int16_t* maximum, int16_t* value, int16_t* page) {
    if (minimum) *minimum = 0;
    // This is the total number of rows; the visible ones are not taken off.
    if (maximum) *maximum = int16_t(ceil_div(Count(), std::max<int16_t>(1, columns)));
    if (value) *value = first_row;
    if (page) *page = visible_rows;
}

// Puts the current item near the bottom of the view, held between 0 and the last useful row. With
// 100 items, 5 columns, 4 visible rows and current 43, that is 43 / 5 - 3 = 5, so rows 5 to 8 show
// and item 43 is in row 8.
int16_t CListBuddy::FirstRowForCurrent() const {
    const int16_t rows = int16_t(ceil_div(Count(), std::max<int16_t>(1, columns)));
    const int16_t max_first = rows > visible_rows ? int16_t(rows - visible_rows) : rows;
    const int16_t wanted =
        std::max<int16_t>(0, int16_t(current / std::max<int16_t>(1, columns) - (visible_rows + 2) / 2));
    return std::min(max_first, wanted);
}

// The row is worked out from items and current, so an override fills the list and sets the
// selection before calling this.
void CListBuddy::Reload() {
    first_row = FirstRowForCurrent();
    SelectionChanged();
}

Handle CListBuddy::GetCurrentItemData() {
    const CListItem* item = Item(current);
    return item ? item->data : nullptr;
}

bool CListBuddy::GetDragSize(int16_t*, int16_t*) {
    return false;
}

int16_t CListBuddy::ContextClick(event_record*, int16_t) {
    return 0;
}

bool CListBuddy::GetItemText(const Rect* rect, Point local, StringPtr out) {
    if (!out || items.empty()) return false;
    const CListItem* item = Item(ItemAt(rect, local));
    if (!item) return false;
    // Copies the length byte and the characters, so out needs room for up to 256 bytes.
    std::memcpy(out, item->name, size_t(item->name[0]) + 1);
    return true;
}

// ---- drawing ----

void CListBuddy::Draw(GrafPtr* port, const Rect* rect) {
    if (!port || !rect) return;
    GrafPtr saved = get_port();
    set_port(*port);
    set_fore_color24(kGrey);
    frame_rect(rect);
    // The second frame's right edge is the line between the cells and the scroll bar.
    const Rect inner{rect->top, rect->left, rect->bottom, int16_t(rect->right - kListScrollBarWidth)};
    frame_rect(&inner);
    pixmap32* header = new_pixmap32_header();
    // Runs to the last item; DrawItem itself passes over cells below the rectangle.
    for (int32_t n = int32_t(first_row) * columns + 1; n <= Count(); ++n) {
        Rect cell{};
        DrawItem(header, int16_t(n), port, rect, n == current, &cell);
    }
    if (header) {
        // free_offscreen_pixmap also frees the block at the base address, so the address is
        // cleared first; pixels the header was pointed at while drawing stay with their owner.
        set_pixmap32_data(header, 0, 0, nullptr);
        free_offscreen_pixmap(header);
    }
    set_port(saved);
}

// The inverse of ItemAt: with 5 columns, 35-pixel cells and first_row 2, the first item shown is
// 11, so item 18 has k = 7 and lies 2 * 34 = 68 right and 34 down. out_cell is left untouched when
// the item is not in view.
void CListBuddy::DrawItem(pixmap32* header, int16_t item, GrafPtr* port, const Rect* rect, bool selected,
                          Rect* out_cell) {
    if (!port || !rect) return;
    const uint32_t highlight = system_color_rgb(COLOR_HIGHLIGHT);
    const uint32_t highlight_text = system_color_rgb(COLOR_HIGHLIGHTTEXT);
    set_port(*port);
    set_fore_color24(kGrey);
    const int32_t first = int32_t(first_row) * columns + 1;
    if (item < first || item > Count()) return;
    const int32_t k = item - first;
    // Cells overlap by one pixel, so neighbours share a border line.
    const int16_t step = int16_t(cell_size - 1);
    const int16_t left = int16_t(rect->left + (k % columns) * step);
    const int16_t top = int16_t(rect->top + (k / columns) * step);
    if (top < rect->top || top >= rect->bottom - 1) return;
    Rect cell{top, left, int16_t(top + cell_size),
              columns == 1 && view_mode == kListViewRows ? int16_t(rect->right - kListScrollBarWidth)
                                                         : int16_t(left + cell_size)};
    const bool clipped = cell.bottom > rect->bottom;
    if (clipped) cell.bottom = rect->bottom;
    if (out_cell) *out_cell = cell;
    set_fore_color24(kGrey);
    frame_rect(&cell);
    Rect filled = cell;
    inset_rect(&filled, 1, 1);
    set_fore_color24(selected ? highlight : kWhite);
    paint_rect(&filled);
    // Built from cell_size and not from the cut cell, so a clipped thumbnail keeps its scale.
    Rect square{filled.top, filled.left, int16_t(filled.top + cell_size - 2),
                int16_t(filled.left + cell_size - 2)};
    inset_rect(&square, 2, 2);
    const CListItem* entry = Item(item);
    Rect source{};
    if (entry && header && pixel_block_bounds(entry->data, &source)) {
        set_fore_color24(kBlack);
        if (clipped) {
            // Only the visible fraction of the thumbnail.
            const int16_t visible =
                int16_t(std::max(0, std::min<int>(square.bottom, filled.bottom) - square.top));
            // The thumbnail's full side after the insets, 29 for a 35-pixel cell. If 10 of those
            // pixels show, a source 58 high is cut to 58 * 10 / 29 = 20 rows, so source and target
            // shrink in step.
            const int16_t full = int16_t(std::max(1, cell_size - 6));
            source.bottom = int16_t(source.top + (source.bottom - source.top) * visible / full);
            square.bottom = int16_t(square.top + visible);
        }
        draw_thumbnail(header, entry->data, source, square);
    }
    if (entry && columns == 1 && !clipped) {
        const Rect text{filled.top, int16_t(square.right + 5), filled.bottom,
                        int16_t(rect->right - kListScrollBarWidth)};
        draw_text_in_rect(entry->name, &text, kLabelSmall, 0, selected ? highlight_text : kBlack);
    }
}

// ---- clicks ----

bool CListBuddy::Click(GrafPtr* port, const Rect* rect, Point local, uint32_t ticks, uint16_t modifiers) {
    if (!port || !rect) return false;
    // The other masked modifiers must be up; bits outside the mask are ignored. This press leaves
    // the selection and the double-click record alone.
    if ((modifiers & kModifierMask) == kControlOnly) {
        event_record e{};
        e.kind = mouse_down_event;
        e.where = local;
        e.when = ticks;
        e.modifiers = modifiers;
        return ContextClick(&e, 1) != 0;
    }
    // Decided before the stored time and point are overwritten below. The starting point of 16000,
    // 16000 is far from any palette, so a first press does not count as the second of a pair.
    const bool double_click = ticks_between(last_click_time, ticks) <= int32_t(get_double_click_time()) &&
                              std::abs(local.h - last_click_point.h) <= 2 &&
                              std::abs(local.v - last_click_point.v) <= 2;
    const int16_t item = ItemAt(rect, local);
    if (item < 1 || item > Count()) return false;

    GrafPtr saved = get_port();
    pixmap32* header = new_pixmap32_header();
    Rect cell{};
    if (current >= 1 && current <= Count()) DrawItem(header, current, port, rect, false, &cell);
    current = item;
    DrawItem(header, current, port, rect, true, &cell);
    if (header) {
        set_pixmap32_data(header, 0, 0, nullptr);
        free_offscreen_pixmap(header);
    }
    set_port(saved);
    SelectionChanged();

    int16_t height = 0, width = 0;
    // The base class answers false, and the outline then has no size.
    if (!GetDragSize(&height, &width)) height = width = 0;
    drag_height = height;
    drag_width = width;

    // Follow the press until the release, the item's outline following the mouse on the screen while it
    // is outside the palette window (whose frame tells inside from outside).
    Rect frame{};
    if (WindowPtr w = window_of_port(*port)) get_window_bounds(w, window_bounds_with_frame, &frame);
    GrafPtr before = get_port();
    GrafPtr screen = get_screen_port();
    set_port(screen);
    RgnHandle kept_clip = new_region();
    if (kept_clip) get_clip(kept_clip);
    // The outline may go anywhere on the screen, so the clip is widened to the desktop and put
    // back after tracking.
    set_clip(get_desktop_region());
    set_mouse_tracking(1);
    bool shown = false;
    Rect outline{};
    // Drawing the same outline twice with xor restores the pixels, so outline must keep the drawn
    // rectangle until it is removed.
    const auto remove_outline = [&] {
        if (shown) xor_window_outline(screen, nullptr, &outline);
        shown = false;
    };
    Point mouse = get_global_mouse();
    Point moved{};
    int16_t result = 0;
    wait_mouse_change(nullptr, &moved, &result);
    while (result == 5) {
        const Point now = get_global_mouse();
        if (contains(frame, now)) {
            remove_outline();
        } else if (!shown || now.h != mouse.h || now.v != mouse.v) {
            remove_outline();
            // Centres the outline on the mouse: a size of 40 by 60 at v 200, h 300 gives top 180
            // and left 270.
            const int16_t left = int16_t(now.h - drag_width / 2), top = int16_t(now.v - drag_height / 2);
            outline = Rect{top, left, int16_t(top + drag_height), int16_t(left + drag_width)};
            xor_window_outline(screen, nullptr, &outline);
            shown = true;
        }
        mouse = now;
        wait_mouse_change(nullptr, &moved, &result);
    }
    mouse = get_global_mouse();
    last_click_time = ticks;
    last_click_point = local;
    // The last outline has to go while the screen port and the wide clip are still set, or its xor
    // would miss the pixels it drew.
    remove_outline();
    set_clip(kept_clip);
    dispose_region(kept_clip);
    set_port(before);
    set_mouse_tracking(0);

    // The handlers run after port, clip and tracking are restored, so they may draw or open
    // windows. A drop comes before a double click.
    if (!contains(frame, mouse)) DropOutside(mouse);
    if (double_click) DoubleClick();
    return true;
}

// ---- view modes ----

bool CListBuddy::SetViewMode(int16_t mode) {
    if (mode == view_mode) return false;
    bool changed = false;
    if (mode == kListViewRows) {
        columns = 1;
        cell_size = 25;
        visible_rows = 5;
        changed = true;
    } else if (mode == kListViewGrid) {
        columns = 5;
        cell_size = 35;
        visible_rows = 4;
        changed = true;
    }
    if (changed) {
        view_mode = mode;
        // Needs the new columns and visible_rows, so it follows the layout change: current 43 of
        // 100 in rows gives 43 - 3 = 40.
        first_row = FirstRowForCurrent();
    }
    // An unknown mode also gets here; it changes nothing and the present mode is written again.
    SaveViewMode();
    return changed;
}

void CListBuddy::LoadViewMode() {
    uint16_t value = 0;
    // A missing or short resource gives the default mode.
    const int16_t mode = read_preference_resource(kViewModeType, view_mode_id, &value, 2)
                             ? int16_t(value & 0xFF)
                             : DefaultViewMode();
    SetViewMode(mode);
}

void CListBuddy::SaveViewMode() {
    const int16_t mode = view_mode;
    (void)write_preference_resource(kViewModeType, view_mode_id, kViewModeName, &mode, 2);
}
