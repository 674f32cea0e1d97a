/*
 * Keeps scrolling lists of selectable cells in a window. A list stores the layout, the first cell
 * in view and one selection byte per cell; the cells' contents belong to the program, whose list
 * definition procedure draws them. Changes to rows, size or position go through sync_scroll_bar to
 * keep the bar in step, while scrolling and selecting also redraw cells. Adding or deleting rows
 * or columns and resizing leave the cells on screen as they were, so the caller follows them with
 * update_list.
 */
#include "Platform/DAR32_14/dar_lists.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_list_definitions.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"

constexpr ResType kListDefinitionType = 0x4C444546; // 'LDEF'
constexpr int16_t kScrollBarWidth = 16;

struct list_record {
    // The cell area in the window's local coordinates; the scroll bar lies outside it, along the
    // right edge.
    Rect view{};
    int16_t rows = 0, columns = 0;
    Point cell{};  // v height, h width
    Point first{}; // first row (v) and column (h) in view
    layer_window* window = nullptr;
    ControlHandle scroll = nullptr;
    list_definition_proc procedure = nullptr;
    void* reference = nullptr;
    bool drawing = true;
    uint8_t selection_flags = 0;
    int32_t options = 0;
    // The size must equal rows * columns at all times, since cells are looked up as row * columns
    // + column without a further check.
    std::vector<uint8_t> selected; // rows x columns, row after row
    // Row and column -1 match no real cell, so the next click cannot count as the second of a
    // pair.
    Point last_click{-1, -1};
    uint32_t last_click_time = 0;
};

namespace {

// The list whose scroll bar is being tracked, set just for the length of track_control. The action
// procedure receives only the control and finds its list here.
ListHandle g_tracking = nullptr;

// Rounded up to count a row that is cut off at the bottom: a view 100 high with cells of 16 gives
// (100 + 15) / 16 = 7.
int16_t visible_rows(const list_record& l) {
    if (l.cell.v <= 0) return 0;
    return int16_t((l.view.bottom - l.view.top + l.cell.v - 1) / l.cell.v);
}
int16_t visible_columns(const list_record& l) {
    if (l.cell.h <= 0) return 0;
    return int16_t((l.view.right - l.view.left + l.cell.h - 1) / l.cell.h);
}
// Rows that fit whole: the most the first row in view may leave below it.
int16_t whole_rows(const list_record& l) {
    return l.cell.v <= 0 ? 0 : int16_t((l.view.bottom - l.view.top) / l.cell.v);
}
// Counts whole rows, so the last row can be scrolled fully into view. With 20 rows and 6 whole
// ones the limit is 14. At least one row is assumed to fit, which keeps the last row reachable in
// a very low view.
int16_t max_first_row(const list_record& l) {
    return int16_t(std::max(0, l.rows - std::max<int>(1, whole_rows(l))));
}
int16_t max_first_column(const list_record& l) {
    const int whole = l.cell.h <= 0 ? 1 : std::max(1, (l.view.right - l.view.left) / l.cell.h);
    return int16_t(std::max(0, l.columns - whole));
}

// Works for cells outside the view too, whose boxes then lie above, below or beside it; callers do
// the visibility check.
Rect cell_rect(const list_record& l, Point c) {
    const int16_t top = int16_t(l.view.top + (c.v - l.first.v) * l.cell.v);
    const int16_t left = int16_t(l.view.left + (c.h - l.first.h) * l.cell.h);
    return Rect{top, left, int16_t(top + l.cell.v), int16_t(left + l.cell.h)};
}

// Call this after a change to the row count, the cell height, the view or the first row. With
// drawing off, the bar's values are still kept right and just the drawing is left out.
void sync_scroll_bar(list_record& l) {
    if (!l.scroll) return;
    set_control_maximum(l.scroll, max_first_row(l));
    set_control_value(l.scroll, l.first.v);
    if (l.drawing) draw_control(l.scroll);
}

void place_scroll_bar(list_record& l) {
    if (!l.scroll) return;
    // The bar reaches one pixel past the view at top and bottom, as new_list first places it: a
    // view from 10 to 110 gets a bar from 9 to 111, 102 high.
    move_control(l.scroll, l.view.right, int16_t(l.view.top - 1));
    resize_control(l.scroll, kScrollBarWidth, int16_t(l.view.bottom - l.view.top + 2));
}

void resize_selection(list_record& l, int16_t rows, int16_t columns, int16_t row_at, int16_t column_at,
                      int16_t added_rows, int16_t added_columns) {
    // Keeps each cell's selection under its new position; rows or columns added at an index move the
    // ones after it.
    std::vector<uint8_t> next(size_t(std::max(0, rows * columns)), 0);
    for (int r = 0; r < l.rows; ++r)
        for (int c = 0; c < l.columns; ++c) {
            // Adding one row at index 1 to a list of 3 rows and 2 columns moves the first cell of
            // row 1 from index 2 to index 4. The old counts are still needed to read the old
            // array, so they are replaced after the loop.
            const int nr = r >= row_at ? r + added_rows : r;
            const int nc = c >= column_at ? c + added_columns : c;
            if (nr < 0 || nr >= rows || nc < 0 || nc >= columns) continue;
            next[size_t(nr * columns + nc)] = l.selected[size_t(r * l.columns + c)];
        }
    l.selected.swap(next);
    l.rows = rows;
    l.columns = columns;
    // The limits are computed from the new counts, so these two lines must follow the assignments
    // above.
    l.first.v = std::min(l.first.v, max_first_row(l));
    l.first.h = std::min(l.first.h, max_first_column(l));
}

void scroll_action(ControlHandle c, int16_t part) {
    if (!g_tracking) return;
    int16_t step = 0;
    // A page is one row less than fits whole, so one row stays in view for orientation; 6 whole
    // rows give steps of 5.
    const int16_t page = std::max<int16_t>(1, int16_t(whole_rows(*g_tracking) - 1));
    if (part == in_up_button) step = -1;
    if (part == in_down_button) step = 1;
    if (part == in_page_up) step = int16_t(-page);
    if (part == in_page_down) step = page;
    // Other parts, such as the thumb, leave the step at 0; click_list handles the thumb when
    // tracking ends.
    if (step) scroll_list(0, step, g_tracking);
    (void)c;
}

} // namespace

ListHandle new_list(const Rect* view, const Rect* data_bounds, Point cell_size, int16_t definition_id,
                    layer_window* window, bool drawing, bool grow_box, bool horizontal_scroll,
                    bool vertical_scroll) {
    (void)grow_box;
    (void)horizontal_scroll;
    if (!view || !window) return nullptr;
    auto* l = new (std::nothrow) list_record;
    if (!l) return nullptr;
    l->view = *view;
    l->window = window;
    l->cell = cell_size;
    l->drawing = drawing;
    // A missing or unknown definition is no error: the list works without a procedure and its
    // cells are drawn blank.
    if (Handle ldef = get_resource(kListDefinitionType, definition_id))
        l->procedure = list_definition_of(ldef);
    if (vertical_scroll) {
        const Rect bar{int16_t(view->top - 1), view->right, int16_t(view->bottom + 1),
                       int16_t(view->right + kScrollBarWidth)};
        l->scroll = new_control(window, &bar, nullptr, true, 0, 0, 0, scroll_bar_definition, 0);
        if (!l->scroll) {
            // The procedure has not yet been told of this list, so no closing message is due.
            delete l;
            return nullptr;
        }
    }
    // Only the extent of the bounds matters: rows and columns are numbered from 0 wherever the
    // bounds start.
    if (data_bounds) {
        add_list_columns(int16_t(data_bounds->right - data_bounds->left), 0, l);
        add_list_rows(int16_t(data_bounds->bottom - data_bounds->top), 0, l);
    }
    // Sent last, so the procedure finds the list complete with its rows, columns and scroll bar.
    if (l->procedure) l->procedure(list_initialise, false, nullptr, Point{}, 0, 0, l);
    return l;
}

void dispose_list(ListHandle list) {
    if (!list) return;
    // The procedure hears of the closing first, while the list and its scroll bar still exist. The
    // window is not owned by the list and stays.
    if (list->procedure) list->procedure(list_close, false, nullptr, Point{}, 0, 0, list);
    if (list->scroll) dispose_control(list->scroll);
    if (g_tracking == list) g_tracking = nullptr;
    delete list;
}

// Returns the index of the first new row, or the present row count when count is not positive. An
// index past the end appends.
int16_t add_list_rows(int16_t count, int16_t at, ListHandle list) {
    if (!list || count <= 0) return list ? list->rows : 0;
    at = int16_t(std::clamp<int>(at, 0, list->rows));
    // The total stops at 32767, the most an int16_t holds, so fewer rows than asked for may be
    // added; the number really added is passed on below.
    const int rows = std::min(0x7FFF, list->rows + count);
    // The column index 0x7FFF lies beyond any column a list can have, so the columns stay where
    // they are.
    resize_selection(*list, int16_t(rows), list->columns, at, 0x7FFF, int16_t(rows - list->rows), 0);
    sync_scroll_bar(*list);
    return at;
}

int16_t add_list_columns(int16_t count, int16_t at, ListHandle list) {
    if (!list || count <= 0) return list ? list->columns : 0;
    at = int16_t(std::clamp<int>(at, 0, list->columns));
    const int columns = std::min(0x7FFF, list->columns + count);
    resize_selection(*list, list->rows, int16_t(columns), 0x7FFF, at, 0, int16_t(columns - list->columns));
    return at;
}

void delete_list_rows(int16_t count, int16_t at, ListHandle list) {
    if (!list || at < 0 || at >= list->rows) return;
    // A count of 0 or less means all rows from the index on, and a count too large is cut. With 5
    // rows, index 3 and count 4, rows 3 and 4 go.
    if (count <= 0 || at + count > list->rows) count = int16_t(list->rows - at);
    std::vector<uint8_t> keep;
    // Whole rows are copied using the old counts, so the row count may change only after this
    // loop.
    for (int r = 0; r < list->rows; ++r)
        if (r < at || r >= at + count)
            keep.insert(keep.end(), list->selected.begin() + r * list->columns,
                        list->selected.begin() + (r + 1) * list->columns);
    list->selected.swap(keep);
    list->rows = int16_t(list->rows - count);
    list->first.v = std::min(list->first.v, max_first_row(*list));
    sync_scroll_bar(*list);
}

void delete_list_columns(int16_t count, int16_t at, ListHandle list) {
    if (!list || at < 0 || at >= list->columns) return;
    if (count <= 0 || at + count > list->columns) count = int16_t(list->columns - at);
    std::vector<uint8_t> keep;
    // Each row loses cells from its middle, so the array is rebuilt cell by cell and not by whole
    // rows.
    for (int r = 0; r < list->rows; ++r)
        for (int c = 0; c < list->columns; ++c)
            if (c < at || c >= at + count) keep.push_back(list->selected[size_t(r * list->columns + c)]);
    list->selected.swap(keep);
    list->columns = int16_t(list->columns - count);
    list->first.h = std::min(list->first.h, max_first_column(*list));
}

void set_list_cell_size(Point size, ListHandle list) {
    if (!list) return;
    list->cell = size;
    list->first.v = std::min(list->first.v, max_first_row(*list));
    sync_scroll_bar(*list);
}
Point get_list_cell_size(ListHandle list) {
    return list ? list->cell : Point{};
}
Rect get_list_data_bounds(ListHandle list) {
    return list ? Rect{0, 0, list->rows, list->columns} : Rect{};
}
// The right and bottom edges are exclusive, and cells partly in view are included. With 20 rows,
// first row 14 and 7 visible rows, the bottom is min(20, 21) = 20.
Rect get_list_visible(ListHandle list) {
    if (!list) return Rect{};
    return Rect{list->first.v, list->first.h,
                int16_t(std::min<int>(list->rows, list->first.v + visible_rows(*list))),
                int16_t(std::min<int>(list->columns, list->first.h + visible_columns(*list)))};
}
Rect get_list_view(ListHandle list) {
    return list ? list->view : Rect{};
}

void size_list(int16_t width, int16_t height, ListHandle list) {
    if (!list) return;
    // A negative size counts as 0, so the view never turns inside out.
    list->view.right = int16_t(list->view.left + std::max<int16_t>(0, width));
    list->view.bottom = int16_t(list->view.top + std::max<int16_t>(0, height));
    place_scroll_bar(*list);
    // A taller view lowers the limit: with 20 rows and the first at 14, growing from 6 to 10 whole
    // rows moves the first row back to 10.
    list->first.v = std::min(list->first.v, max_first_row(*list));
    sync_scroll_bar(*list);
}

void set_list_drawing(ListHandle list, bool drawing) {
    if (list) list->drawing = drawing;
}
void set_list_selection_flags(ListHandle list, uint8_t flags) {
    if (list) list->selection_flags = flags;
}
void set_list_options(ListHandle list, int32_t options) {
    if (list) list->options = options;
}
int32_t get_list_options(ListHandle list) {
    return list ? list->options : 0;
}
void set_list_reference(ListHandle list, void* reference) {
    if (list) list->reference = reference;
}
void* get_list_reference(ListHandle list) {
    return list ? list->reference : nullptr;
}

void set_list_selection(bool selected, Point cell, ListHandle list) {
    if (!list || cell.v < 0 || cell.h < 0 || cell.v >= list->rows || cell.h >= list->columns) return;
    // Under list_only_one the other cells are cleared before the new one is set. Deselecting a
    // cell never touches others.
    if (selected && (list->selection_flags & list_only_one)) {
        for (int r = 0; r < list->rows; ++r)
            for (int c = 0; c < list->columns; ++c) {
                uint8_t& s = list->selected[size_t(r * list->columns + c)];
                if (s && (r != cell.v || c != cell.h)) {
                    s = 0;
                    draw_list_cell(Point{int16_t(r), int16_t(c)}, list);
                }
            }
    }
    uint8_t& s = list->selected[size_t(cell.v * list->columns + cell.h)];
    // An unchanged cell is not redrawn, which avoids flicker when a selected cell is clicked
    // again.
    if (s == uint8_t(selected)) return;
    s = uint8_t(selected);
    draw_list_cell(cell, list);
}

// The search starts at the given cell itself and goes on row by row. To find the next selected
// cell the caller must first step past the one found, or it gets the same one again. When nothing
// is found, the cell is left unchanged.
bool get_list_selection(Point* cell, ListHandle list) {
    if (!list || !cell) return false;
    // The starting column applies to the starting row alone; later rows are searched from column
    // 0.
    for (int r = std::max<int>(0, cell->v); r < list->rows; ++r)
        for (int c = (r == cell->v ? std::max<int>(0, cell->h) : 0); c < list->columns; ++c)
            if (list->selected[size_t(r * list->columns + c)]) {
                *cell = Point{int16_t(r), int16_t(c)};
                return true;
            }
    return false;
}

void scroll_list(int16_t columns, int16_t rows, ListHandle list) {
    if (!list) return;
    const Point before = list->first;
    // With a limit of 14, scrolling down 5 from row 12 stops at 14. A request that moves nothing
    // returns below without redrawing.
    list->first.v = int16_t(std::clamp<int>(list->first.v + rows, 0, max_first_row(*list)));
    list->first.h = int16_t(std::clamp<int>(list->first.h + columns, 0, max_first_column(*list)));
    if (before.v == list->first.v && before.h == list->first.h) return;
    sync_scroll_bar(*list);
    update_list(nullptr, list);
}

// Ignores cells out of view, so callers may pass any cell. This check also keeps the selection
// lookup below within its array.
void draw_list_cell(Point cell, ListHandle list) {
    if (!list || !list->drawing || !list->window) return;
    const Rect visible = get_list_visible(list);
    if (cell.v < visible.top || cell.v >= visible.bottom || cell.h < visible.left || cell.h >= visible.right)
        return;
    GrafPtr saved = get_port();
    set_port(list->window);
    RgnHandle clip = new_region();
    if (clip) get_clip(clip);
    // A cell may be only partly in view; the clip keeps its drawing off the scroll bar and the
    // rest of the window.
    set_clip_rect(&list->view);
    const Rect r = cell_rect(*list, cell);
    const bool selected = list->selected[size_t(cell.v * list->columns + cell.h)] != 0;
    if (list->procedure)
        list->procedure(list_draw, selected, &r, cell, 0, 0, list);
    else
        erase_rect(&r);
    if (clip) {
        set_clip(clip);
        dispose_region(clip);
    }
    set_port(saved);
}

void update_list(RgnHandle region, ListHandle list) {
    (void)region;
    if (!list || !list->drawing || !list->window) return;
    GrafPtr saved = get_port();
    set_port(list->window);
    if (list->scroll) draw_control(list->scroll);
    // The part of the view past the last row or column shows the window's background.
    erase_rect(&list->view);
    const Rect visible = get_list_visible(list);
    for (int16_t r = visible.top; r < visible.bottom; ++r)
        for (int16_t c = visible.left; c < visible.right; ++c)
            draw_list_cell(Point{r, c}, list);
    set_port(saved);
}

bool list_cell_at(Point local, ListHandle list, Point* cell) {
    // Cell sizes of 0 or less are turned away before the divisions below.
    if (!list || list->cell.v <= 0 || list->cell.h <= 0) return false;
    if (local.v < list->view.top || local.v >= list->view.bottom || local.h < list->view.left ||
        local.h >= list->view.right)
        return false;
    // With the view's top at 10, cells 16 high and first row 3, a point at 45 gives 3 + 35 / 16 =
    // row 5.
    const Point c{int16_t(list->first.v + (local.v - list->view.top) / list->cell.v),
                  int16_t(list->first.h + (local.h - list->view.left) / list->cell.h)};
    // The point may be inside the view but past the last row or column, where there is no cell.
    if (c.v >= list->rows || c.h >= list->columns) return false;
    if (cell) *cell = c;
    return true;
}

// Returns true only for the second click of a double click on a cell. A single click selects its
// cell and a click in the scroll bar scrolls; both return false.
bool click_list(Point local, uint16_t modifiers, ListHandle list) {
    (void)modifiers;
    if (!list) return false;
    if (list->scroll) {
        ControlHandle hit = nullptr;
        const int16_t part = find_control(local, list->window, &hit);
        if (hit == list->scroll && part) {
            g_tracking = list;
            const int16_t tracked = track_control(list->scroll, local, scroll_action);
            g_tracking = nullptr;
            // The action procedure does not scroll for the thumb, so the list catches up here: a
            // bar value of 12 with first row 5 scrolls by 7.
            if (tracked == in_thumb)
                scroll_list(0, int16_t(get_control_value(list->scroll) - list->first.v), list);
            return false;
        }
    }
    Point cell{};
    if (!list_cell_at(local, list, &cell)) return false;
    set_list_selection(true, cell, list);
    const uint32_t now = get_ticks();
    const bool twice = cell.v == list->last_click.v && cell.h == list->last_click.h &&
                       ticks_between(list->last_click_time, now) <= int32_t(get_double_click_time());
    // After a double click the remembered cell is cleared, so a quick third click starts a new
    // pair and does not count as another double click.
    list->last_click = twice ? Point{-1, -1} : cell;
    list->last_click_time = now;
    return twice;
}
