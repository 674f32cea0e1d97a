/*
 * Draws the colour set as a grid of swatches, turns clicks into picks, stores and renames, and
 * keeps the grid and its scroll bar on the same row. The layout is worked out afresh from
 * g_color_set and the width less one wherever it is needed, so drawing, hit testing and scrolling
 * agree. Drawing and clicking record the rectangle's size; selection and scrolling are given no
 * rectangle and rely on that record. color_set_first_visible_row is the shared scroll position:
 * select_palette_swatch and scroll_palette_grid change it and then ask for a redraw.
 */
#include "Color/color_set_grid.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Color/color_set_edit.h"
#include "Color/color_set_options.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_utilities.h"
#include "Controls/element_ids.h"
#include "Controls/scroll_steps.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"
#include "Platform/DAR32_14/dar_text.h"

int16_t color_set_current_swatch = -1;

namespace {

constexpr int16_t kGridNamesRowHeight = 16;
constexpr int16_t kGridNamesSwatchWidth = 32;
// Hits are indices from 0 up, so this value cannot equal one and a click cannot complete a pair
// with it.
constexpr int16_t kGridNoSwatch = -32000;
constexpr uint32_t kGridLineColor = 0xFFFFFF;
constexpr uint32_t kGridNameRule = 0x000020;
constexpr uint32_t kGridNameFrame = 0x9090A0;

// The rectangle's width and height less one, as the last draw or click found them.
int32_t g_grid_w = 200, g_grid_h = 200;

struct grid_last_click {
    uint32_t when = 0;
    Point where{};
    int32_t index = kGridNoSwatch;
};
grid_last_click g_last_click;

// The bar's value before the step of the press being tracked.
int16_t g_scroll_before = 0;
// Rows that a page part moves. It is set before the press is tracked, since the scroll action
// receives only the bar and the part.
int16_t g_page_step = 2;

// Measured once, in the font current at the first call, then reused; draw_swatch_name therefore
// sets the dialog font first. The floor of 0 keeps a negative descent from being taken for the
// unmeasured -1.
int16_t grid_name_descent() {
    static int16_t descent = -1;
    if (descent < 0) descent = std::max<int16_t>(0, get_font_descent());
    return descent;
}

bool cells_meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void remember_grid_size(const Rect& grid) {
    g_grid_w = grid.right - grid.left - 1;
    g_grid_h = grid.bottom - grid.top - 1;
}

// The entry's words when the block holds the entry and its name offset lies in the block.
bool grid_drawable_entry(int32_t index, color_set_entry* e) {
    if (!color_set_entry_at(index, e)) return false;
    return int64_t{e->name_offset} < int64_t{get_handle_size(g_color_set.entries)};
}

void paint_swatch_rect(const Rect& r, uint32_t colour) {
    if (r.bottom <= r.top || r.right <= r.left) return;
    set_fore_color24(colour & 0xFFFFFF);
    paint_rect(&r);
}

void draw_grid_line(int32_t h0, int32_t v0, int32_t h1, int32_t v1) {
    move_to(int16_t(h0), int16_t(v0));
    line_to(int16_t(h1), int16_t(v1));
}

// White lines along the rectangle's right and bottom edges.
void draw_white_grid_lines(const Rect& r) {
    set_fore_color24(kGridLineColor);
    draw_grid_line(r.right - 1, r.top, r.right - 1, r.bottom - 1);
    draw_grid_line(r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
}

void frame_swatch(const Rect& r, uint32_t colour) {
    if (r.bottom <= r.top || r.right <= r.left) return;
    set_fore_color24(colour);
    // The pen goes back to 1 by 1 afterwards because its size outlasts the call and the grid lines
    // use the same pen.
    pen_size(2, 2);
    frame_rect(&r);
    pen_size(1, 1);
}

void draw_swatch_name(const Rect& area, const std::string& name) {
    set_dialog_font();
    const int16_t descent = grid_name_descent();
    Str255 text{};
    // A Pascal string's length byte holds at most 255, so a longer name is cut here before it is
    // cut to the width.
    const size_t n = std::min<size_t>(name.size(), 255);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, name.data(), n);
    truncate_pstring_to_width(text, int16_t(std::max(0, area.right - area.left - 5)));
    set_back_color24(0xFFFFFF);
    erase_rect(&area);
    set_fore_color24(0);
    // The pen's height is the text's baseline: a bottom of 100 and a descent of 3 give 95, which
    // leaves two pixels below the descenders.
    move_to(int16_t(area.left + 5), int16_t(area.bottom - (descent + 2)));
    draw_string(text);
    text_font(0);
    set_text_size(12);
}

// The cell of entry i, one pixel smaller at the right and bottom, each side held inside the grid.
Rect cell_to_redraw(const Rect& grid, int32_t index) {
    Rect r = swatch_cell_rect(grid, index);
    r.right = int16_t(r.right - 1);
    r.bottom = int16_t(r.bottom - 1);
    // std::clamp needs its low bound not to exceed the high one, so an inverted grid rectangle has
    // its high bound raised first. A cell wholly above the grid gets top and bottom both held at
    // grid.top and comes out empty.
    auto hold = [](int16_t v, int16_t lo, int16_t hi) { return std::clamp(v, lo, std::max(lo, hi)); };
    r.top = hold(r.top, grid.top, grid.bottom);
    r.bottom = hold(r.bottom, grid.top, grid.bottom);
    r.left = hold(r.left, grid.left, grid.right);
    r.right = hold(r.right, grid.left, grid.right);
    return r;
}

// The reduced cell only tests whether something shows. The drawing gets the full cell, clipped to
// the grid, so that its lines and frame keep their places.
void redraw_grid_cell(const Rect& grid, int32_t index) {
    const Rect r = cell_to_redraw(grid, index);
    if (r.bottom <= r.top || r.right <= r.left) return;
    draw_palette_swatch(index, swatch_cell_rect(grid, index), grid);
}

// Counts whole rows only: 199 / 16 gives 12, and a partly shown thirteenth is left out.
int16_t grid_visible_rows(int32_t height_less_one, int16_t row_height) {
    return int16_t(std::clamp<int32_t>(height_less_one / std::max<int16_t>(row_height, 1), 0, 0x7FFF));
}

// Rounds up so that a part-filled last row counts: 50 entries in 12 columns give (50 + 11) / 12 =
// 5. An empty set gives 0.
int16_t grid_total_rows(int16_t columns) {
    const int32_t n = std::max<int16_t>(columns, 1);
    return int16_t(std::clamp<int32_t>((std::max<int16_t>(g_color_set.count, 0) + n - 1) / n, 0, 0x7FFF));
}

} // namespace

int16_t swatches_per_row(int32_t column_width, int32_t w, bool names) {
    if (names || column_width <= 0 || w <= 0) return 1;
    return int16_t(std::clamp<int32_t>(w / column_width, 1, 0x7FFF));
}

swatch_grid_layout swatch_grid_layout_for(int32_t w) {
    swatch_grid_layout g;
    g.names = g_color_set.text_height > 5;
    // Sizes below 1 (a layout set without its checks) count as 1: the grid never divides by 0.
    g.row_height = g.names ? kGridNamesRowHeight : std::max<int16_t>(g_color_set.square_height, 1);
    const int32_t column = g.names ? w : std::max<int16_t>(g_color_set.square_width, 1);
    g.column_width = int16_t(std::clamp<int32_t>(column, 1, 0x7FFF));
    g.columns = swatches_per_row(column, w, g.names);
    return g;
}

// The inverse of swatch_cell_rect. In a grid 200 wide with 16-pixel squares and first row 2, w is
// 199 and there are 12 columns; a point 100 right and 40 down from the corner gives column 99 / 16
// = 6, row 39 / 16 + 2 = 4 and index 4 * 12 + 6 = 54. The result may lie past the last entry, so
// callers compare it with the count.
int32_t swatch_index_at(const Rect& grid, Point local) {
    const swatch_grid_layout g = swatch_grid_layout_for(grid.right - grid.left - 1);
    const int32_t column = (local.h - grid.left - 1) / g.column_width;
    if (column >= g.columns) return g_color_set.count;
    const int32_t row = (local.v - grid.top - 1) / g.row_height + color_set_first_visible_row;
    const int64_t index = int64_t{g.columns} * row + column;
    return index < 0 || index > 0x7FFF ? g_color_set.count : int32_t(index);
}

Rect swatch_cell_rect(const Rect& grid, int32_t index) {
    const swatch_grid_layout g = swatch_grid_layout_for(grid.right - grid.left - 1);
    const int32_t row = index / g.columns - color_set_first_visible_row, column = index % g.columns;
    const int32_t top = grid.top + 1 + row * g.row_height, left = grid.left + 1 + column * g.column_width;
    // Rect sides are 16 bits wide; a distant row is held at the limit instead of wrapping round
    // into view.
    auto at = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32767, 32767)); };
    return Rect{at(top), at(left), at(top + g.row_height), at(left + g.column_width)};
}

uint32_t swatch_frame_color(uint32_t color) {
    // The average rounds down: a sum of 383 gives 127 and the light frame, 384 gives 128 and the
    // dark one.
    const uint32_t sum = (color >> 16 & 0xFF) + (color >> 8 & 0xFF) + (color & 0xFF);
    return sum / 3 >= 128 ? 0x202020 : 0xE0E0E0;
}

// Changes state only; nothing is redrawn here.
void reset_palette_swatch_grid() {
    color_set_current_swatch = -1;
    color_set_first_visible_row = 0;
    g_last_click = grid_last_click{};
}

void draw_palette_swatch(int32_t index, const Rect& cell, const Rect& clip) {
    if (!cells_meet(cell, clip)) return;
    saved_clip keep;
    set_clip_rect(&clip);
    const bool grid = g_color_set.spacing == 1;
    color_set_entry e;
    // A place without a drawable entry is cleared to white, which also wipes what an earlier
    // scroll position left there. A cell running past the right edge is cleared too, so no swatch
    // shows cut off on that side.
    if (!grid_drawable_entry(index, &e) || index >= g_color_set.count || cell.right > clip.right) {
        set_back_color24(0xFFFFFF);
        erase_rect(&cell);
    } else if (g_color_set.text_height <= 5) {
        paint_swatch_rect(cell, e.color);
        if (index == color_set_current_swatch) {
            Rect f = cell;
            // The white lines take the last pixel column and row, so the frame is made one pixel
            // smaller to stay clear of them.
            if (grid) f = Rect{f.top, f.left, int16_t(f.bottom - 1), int16_t(f.right - 1)};
            frame_swatch(f, swatch_frame_color(e.color));
        }
        if (grid) draw_white_grid_lines(cell);
    } else {
        // A cell no wider than the swatch part leaves an empty name area, which is skipped below.
        const int16_t split = int16_t(std::min<int32_t>(cell.left + kGridNamesSwatchWidth, cell.right));
        const Rect swatch{cell.top, cell.left, cell.bottom, split};
        paint_swatch_rect(swatch, e.color);
        if (grid) draw_white_grid_lines(swatch);
        const Rect area{cell.top, split, cell.bottom, cell.right};
        if (area.right > area.left) {
            draw_swatch_name(area, color_set_entry_name(index));
            set_fore_color24(kGridNameRule);
            draw_grid_line(area.left, area.top, area.left, area.bottom - 1);
            draw_grid_line(area.left, area.bottom - 1, area.right - 1, area.bottom - 1);
        }
        if (index == color_set_current_swatch) {
            frame_swatch(Rect{cell.top, cell.left, int16_t(cell.bottom - 1), int16_t(cell.right - 1)},
                         kGridNameFrame);
            // The frame stops one pixel above the cell's bottom. With the grid on, a white line
            // fills that row; without it, this line covers the swatch's colour there.
            if (!grid) {
                set_fore_color24(kGridNameFrame);
                draw_grid_line(swatch.left, swatch.bottom - 1, swatch.right - 1, swatch.bottom - 1);
            }
        }
    }
    set_fore_color24(0);
}

void draw_palette_swatch_grid(palette_obj* widget, RgnHandle update) {
    if (!widget) return;
    const Rect grid = element_widget_bounds(widget);
    remember_grid_size(grid);
    Rect area = grid;
    // A null region means the whole grid. A region that misses the grid leaves the area empty, so
    // only the outline is drawn.
    if (update) {
        Rect box{};
        get_region_bounds(update, &box);
        if (!rect_intersect(box, grid, &area)) area = Rect{};
    }
    const swatch_grid_layout g = swatch_grid_layout_for(g_grid_w);
    if (area.bottom > area.top && area.right > area.left) {
        const int32_t first_row = std::max(0, (area.top - grid.top - 1) / g.row_height);
        const int32_t last_row = std::max(0, (area.bottom - grid.top - 1) / g.row_height) + 1;
        const int32_t first_column = std::max(0, (area.left - grid.left - 1) / g.column_width);
        // Goes one column past the last. The index there belongs to the next row, but the cell
        // crosses the right edge, so draw_palette_swatch clears it: with w 199 and 12 columns of
        // 16, this whitens the 7 pixels left over.
        const int32_t last_column =
            std::min<int32_t>(std::max(0, (area.right - grid.left - 1) / g.column_width) + 1, g.columns);
        for (int32_t k = first_row; k <= last_row; ++k)
            for (int32_t j = first_column; j <= last_column; ++j) {
                const int64_t index = int64_t{color_set_first_visible_row + k} * g.columns + j;
                if (index < 0 || index > 0x7FFF) continue;
                const int32_t top = grid.top + 1 + k * g.row_height,
                              left = grid.left + 1 + j * g.column_width;
                if (top >= grid.bottom || left >= grid.right) continue;
                const Rect cell{int16_t(top), int16_t(left), int16_t(std::min(top + g.row_height, 32767)),
                                int16_t(std::min(left + g.column_width, 32767))};
                draw_palette_swatch(int32_t(index), cell, grid);
            }
    }
    set_fore_color24(0);
    pen_size(1, 1);
    frame_rect(&grid);
}

bool pick_color_set_entry(int32_t index) {
    color_set_entry e;
    if (!color_set_entry_at(index, &e)) return false;
    // The entry's parts are scaled by 65536, so 32768 becomes 0.5. The three elements below
    // receive the unscaled numbers.
    set_current_color_variability(
        color_variability{float(e.hue / 65536.0), float(e.saturation / 65536.0), float(e.value / 65536.0)});
    set_current_color(e.color & 0xFFFFFF, false);
    set_element_value(kElementColorVariabilityHue, e.hue, false);
    set_element_value(kElementColorVariabilitySaturation, e.saturation, false);
    set_element_value(kElementColorVariabilityValue, e.value, false);
    return true;
}

bool click_palette_swatch_grid(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    const Rect grid = element_widget_bounds(widget);
    remember_grid_size(grid);
    Point local = event->where;
    global_to_local(&local);
    const int16_t former = color_set_current_swatch;
    const int32_t index = swatch_index_at(grid, local);
    // Set before the redraws, because draw_palette_swatch frames the swatch named here. An index
    // outside the set matches no drawn entry, so nothing is framed.
    color_set_current_swatch = int16_t(std::clamp<int32_t>(index, -1, 0x7FFF));
    const bool hit = index >= 0 && index < g_color_set.count;

    // The second click must hit the same entry, within the double-click time and less than 3
    // pixels away in both directions, so quick clicks on two neighbouring swatches stay two picks.
    const bool twice = hit && g_last_click.index == index &&
                       ticks_between(g_last_click.when, event->when) <= int32_t(get_double_click_time()) &&
                       std::abs(local.h - g_last_click.where.h) < 3 &&
                       std::abs(local.v - g_last_click.where.v) < 3;
    g_last_click = grid_last_click{event->when, local, hit ? index : kGridNoSwatch};

    if (hit) {
        if (event->modifiers & command_key) {
            if (g_color_set.locked)
                g_color_set.modified = 1;
            else
                store_current_color_in_entry_by_click(index);
        } else {
            pick_color_set_entry(index);
            // The name is asked for once; the next click starts a new pair.
            if (twice) {
                g_last_click.index = kGridNoSwatch;
                rename_color_set_entry(index);
            }
        }
        redraw_grid_cell(grid, index);
    }
    // Takes the frame off the swatch selected before. If the click hit that same swatch, the
    // redraw above has already covered it.
    if (former >= 0 && former < g_color_set.count && former != index) redraw_grid_cell(grid, former);
    return true;
}

// The new size is not stored here, since draw_palette_swatch_grid measures the element again.
void resize_palette_swatch_grid(int16_t, int16_t) {
    redraw_element(kElementColorSetList, false);
}

void select_palette_swatch(int32_t index) {
    if (index < 0 || index >= g_color_set.count) return;
    color_set_current_swatch = int16_t(index);
    const swatch_grid_layout g = swatch_grid_layout_for(g_grid_w);
    const int32_t r = index / g.columns;
    // Scrolling goes just far enough: row 20 with 12 visible rows gives 20 - 12 + 1 = 9, so rows 9
    // to 20 show. A row already in view leaves the position alone.
    const int32_t v = grid_visible_rows(g_grid_h, g.row_height);
    if (r < color_set_first_visible_row)
        color_set_first_visible_row = int16_t(r);
    else if (r >= color_set_first_visible_row + v)
        color_set_first_visible_row = int16_t(std::max<int32_t>(0, r - v + 1));
    redraw_element(kElementColorSetList, false);
}

void get_palette_grid_scroll_range(palette_obj*, int16_t* minimum, int16_t* total, int16_t* current,
                                   int16_t* visible) {
    const swatch_grid_layout g = swatch_grid_layout_for(g_grid_w);
    *minimum = 0;
    *total = grid_total_rows(g.columns);
    *current = color_set_first_visible_row;
    *visible = grid_visible_rows(g_grid_h, g.row_height);
}

// With 12 visible rows and a maximum of 9 the step is min(11, 4) = 4. Taking one row less than a
// full page keeps a row of the old page in view.
int16_t palette_grid_page_step(int16_t visible_rows, int16_t maximum) {
    return int16_t(std::max(2, std::min(visible_rows - 1, maximum / 2)));
}

void scroll_palette_grid(ControlHandle bar, int16_t part) {
    if (!bar) return;
    int32_t step = 0;
    // The thumb moves nothing here; a part other than the one being tracked is left alone.
    if (part != in_thumb && !row_scroll_step(part, g_page_step, &step)) return;
    const int16_t value = int16_t(std::clamp<int32_t>(get_control_value(bar) + step, 0,
                                                      std::max<int16_t>(get_control_maximum(bar), 0)));
    // At either end the clamp returns the old value, so an arrow held there causes no more
    // redraws.
    if (value == g_scroll_before) return;
    set_control_value(bar, value);
    color_set_first_visible_row = value;
    g_scroll_before = value;
    redraw_element(kElementColorSetList, true);
}

bool track_palette_grid_scroll_bar(ControlHandle bar, Point local) {
    if (!bar) return false;
    int16_t minimum = 0, total = 0, current = 0, visible = 0;
    get_palette_grid_scroll_range(nullptr, &minimum, &total, &current, &visible);
    g_page_step = palette_grid_page_step(visible, get_control_maximum(bar));
    // Must be set before tracking starts: the scroll action compares against it, and after a thumb
    // drag it is what tells whether the bar's value changed.
    g_scroll_before = get_control_value(bar);
    const int16_t part = track_scroll_bar(bar, local, scroll_palette_grid);
    if (part == 0) return false;
    if (part == in_thumb) scroll_palette_grid(bar, in_thumb);
    return true;
}
