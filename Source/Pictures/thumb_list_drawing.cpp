/*
 * Draws a list of thumbnail rows into a port and supplies the frames, thumbnail squares, texts and
 * backgrounds that a derived list can use in its own DrawItem. Draw passes the visible height to
 * the derived class, asks it for the cell height, first item and count, hands it the visible items
 * one by one, and whitens the rows left over. RedrawChanged takes the same path with changed_only_
 * set, which lets NeedsDraw skip items.
 */
#include "Pictures/thumb_list_drawing.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Controls/pixmap32.h"
#include "Controls/text_in_rect.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_icons.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kMidGrey = 0x808080;
constexpr uint32_t kDarkGrey = 0x404040;
constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr uint32_t kNearBlack = 0x020202;
constexpr uint32_t kCellInside = 0x787878;
constexpr int16_t kCellTextSize = 6;
constexpr int16_t kExpanderWidth = 19;
constexpr int16_t kIconShown = 128, kIconHidden = 129;

// System colours come as 0x00BBGGRR.
uint32_t from_colorref(uint32_t bgr) {
    // Swaps the lowest and the third byte and keeps the green between them: 0x00D77800 becomes
    // 0x0078D7.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

void paint(const Rect& r, uint32_t color) {
    set_fore_color24(color);
    paint_rect(&r);
}

void frame(const Rect& r, uint32_t color) {
    set_fore_color24(color);
    frame_rect(&r);
}

} // namespace

uint32_t list_highlight_color() {
    return from_colorref(GetSysColor(COLOR_HIGHLIGHT));
}

uint32_t list_highlight_text_color() {
    return from_colorref(GetSysColor(COLOR_HIGHLIGHTTEXT));
}

// By default every item counts as changed, so a list that does not override this has all its
// visible rows redrawn by RedrawChanged.
bool CThumbListGessary::NeedsDraw(int16_t) {
    return true;
}

void CThumbListGessary::DrawCellFrame(Rect r, bool selected, bool pressed, bool fill) {
    pen_normal();
    if (fill)
        paint(r, kMidGrey);
    else
        frame(r, kMidGrey);
    Rect inside = r;
    // Three insets of one pixel take the inside clear of the grey frame and both dark ones: a cell
    // 20 pixels high keeps 14 for the fill.
    if (pressed) {
        inset_rect(&inside, 1, 1);
        frame(inside, kNearBlack);
        inset_rect(&inside, 1, 1);
        frame(inside, kNearBlack);
        inset_rect(&inside, 1, 1);
    } else {
        inside.left = static_cast<int16_t>(inside.left + 1);
        inside.right = static_cast<int16_t>(inside.right - 1);
        frame(inside, kLightGrey);
        // Leaving out the last row and column keeps the light edge at the bottom and right, while
        // the dark lines cover it at the left and top. A cell 19 wide and 20 high at 0, 0 gets
        // dark lines from (1, 18) up to (1, 0) and across to (16, 0), and its fill covers columns
        // 2 to 16 and rows 1 to 18.
        inside.bottom = static_cast<int16_t>(inside.bottom - 1);
        inside.right = static_cast<int16_t>(inside.right - 1);
        set_fore_color24(kDarkGrey);
        move_to(inside.left, static_cast<int16_t>(inside.bottom - 1));
        line_to(inside.left, inside.top);
        line_to(static_cast<int16_t>(inside.right - 1), inside.top);
        inside.left = static_cast<int16_t>(inside.left + 1);
        inside.top = static_cast<int16_t>(inside.top + 1);
    }
    if (fill && inside.left < inside.right && inside.top < inside.bottom)
        paint(inside, selected ? list_highlight_color() : kWhite);
    set_fore_color24(kBlack);
}

void CThumbListGessary::DrawExpander(const Rect& rect, bool selected, bool flag) {
    DrawCellFrame(Rect{static_cast<int16_t>(rect.top + 1), rect.left, rect.bottom,
                       static_cast<int16_t>(rect.left + kExpanderWidth)},
                  selected, false, true);
    const auto middle = static_cast<int16_t>((rect.top + rect.bottom) / 2);
    DrawIcon(flag ? kIconShown : kIconHidden, static_cast<int16_t>(rect.left + 2),
             static_cast<int16_t>(middle - 6), nullptr);
}

void CThumbListGessary::DrawThumbnailCell(const pixmap32* map, int16_t a, Point top_left, GrafPtr port) {
    saved_port keep;
    if (port) set_port(port);
    const Rect outer{top_left.v, top_left.h, static_cast<int16_t>(top_left.v + a + 2),
                     static_cast<int16_t>(top_left.h + a + 2)};
    paint(outer, kDarkGrey);
    Rect inside = outer;
    inset_rect(&inside, 1, 1);
    paint(inside, kCellInside);
    if (map && pixmap32_pixels(map) && pixmap32_rows(map) > 0 && pixmap32_columns(map) > 0) {
        const int16_t rows = std::min(pixmap32_rows(map), a), columns = std::min(pixmap32_columns(map), a);
        // Half of the free space goes before the map: 24 rows in a cell of 32 start 4 pixels down.
        const auto top = static_cast<int16_t>(inside.top + (a - pixmap32_rows(map)) / 2);
        const auto left = static_cast<int16_t>(inside.left + (a - pixmap32_columns(map)) / 2);
        // The capped sizes equal the real ones only when the map fits the square. A larger map is
        // not drawn at all, and the square stays plain.
        if (rows == pixmap32_rows(map) && columns == pixmap32_columns(map))
            copy_pixels_to_port(pixmap32_pixels(map), pixmap32_rows(map), pixmap32_columns(map), left, top);
    }
    set_fore_color24(kBlack);
}

void CThumbListGessary::DrawCellText(ConstStringPtr text, bool selected, const Rect& rect) {
    draw_text_in_rect(text, &rect, kCellTextSize, 0, selected ? list_highlight_text_color() : kBlack);
}

void CThumbListGessary::DrawCellBackground(bool selected, const Rect& rect) {
    paint(rect, selected ? list_highlight_color() : kWhite);
    set_fore_color24(kBlack);
}

void CThumbListGessary::Draw(GrafPtr port, const Rect& rect) {
    const int16_t height = static_cast<int16_t>(rect.bottom - rect.top);
    // Comes first, even when nothing will be drawn, so the list knows its height before it is
    // asked for its cell height and first item.
    SetVisibleHeight(height);
    const int16_t cell = CellHeight();
    if (cell <= 0 || height <= 0) return;
    // A partly visible last row counts too: a height of 100 with cells of 40 gives 3 rows.
    const int16_t rows = static_cast<int16_t>(height / cell + (height % cell ? 1 : 0));
    saved_port keep;
    set_port(port);
    // Rows taller than the list, and the last row cut by its bottom, stay inside it.
    saved_clip keep_clip;
    set_clip_rect(&rect);
    pen_normal();
    frame(rect, kBlack);
    int16_t drawn = 0;
    if (current_canvas) {
        const int16_t first = FirstVisible();
        const int16_t last = std::min<int16_t>(static_cast<int16_t>(first + rows), ItemCount());
        // Each call gets the corners of the whole list, not of one row, so DrawItem has to work
        // out the row's place from item.
        const Point top_left{rect.top, rect.left}, bottom_right{rect.bottom, rect.right};
        for (int16_t item = first; item < last; ++item, ++drawn) {
            // A skipped item still counts in drawn through the loop's increment, so its row is not
            // whitened below.
            if (changed_only_ && !NeedsDraw(item)) continue;
            DrawItem(item, top_left, bottom_right, port);
        }
    }
    // Rows past the last item are white; a grey line closes the list.
    for (int16_t row = drawn; row < rows; ++row) {
        // The first row starts a pixel lower and the last one ends a pixel higher to spare the
        // black frame. With a list at 0 to 100, cells of 40 and one item, the white rows are 40 to
        // 80 and 80 to 99.
        Rect r{static_cast<int16_t>(rect.top + row * cell + (row == 0 ? 1 : 0)),
               static_cast<int16_t>(rect.left + 1),
               static_cast<int16_t>(std::min<int32_t>(rect.top + (row + 1) * cell, rect.bottom - 1)),
               static_cast<int16_t>(rect.right - 1)};
        if (r.top < r.bottom) paint(r, kWhite);
    }
    // Comes after the white rows, which would cover the line. A full list has no room for it, and
    // an empty one has no item to close.
    if (drawn < rows && drawn > 0) {
        set_fore_color24(kMidGrey);
        const auto y = static_cast<int16_t>(rect.top + drawn * cell);
        move_to(static_cast<int16_t>(rect.left + 1), y);
        line_to(static_cast<int16_t>(rect.right - 2), y);
    }
    set_fore_color24(kBlack);
}

void CThumbListGessary::RedrawChanged(GrafPtr port, const Rect& rect) {
    // Holds for this one call, and derived lists can read it through changed_only(). The outline
    // and the empty rows are repainted all the same.
    changed_only_ = true;
    Draw(port, rect);
    changed_only_ = false;
}
