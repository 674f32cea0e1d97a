/*
 * Draws colour selectors, opens their popup and applies the colour picked. A click loads the item
 * count from colour set 0 and shows the popup; DrawCell then paints entries straight from the
 * set's block, and ItemChosen reads the entry at the current index into the shared color field.
 * The widget subclasses refresh that field from what they stand for before every draw, and after a
 * choice push it back and redraw their element. All reads of the block go through
 * read_color_set_entry, which checks its bounds first.
 */
#include "Controls/color_selectors.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "Color/current_colors.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "Effects/grid_line_colors.h"
#include "Shapes/shape_colors.h"
#include "Text/text_colors.h"
#include "Controls/text_in_rect.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr uint32_t kSwatchFrame = 0x7F9DB9;
constexpr uint32_t kCellFrame = 0x999999;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Copies byte by byte because an offset inside the block need not be aligned for a 32-bit read.
uint32_t read_u32(const unsigned char* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

// Either output may be null when the caller wants only the other. Both are written only after
// every check has passed, so a false answer leaves them as they were.
bool read_color_set_entry(const color_set_block& set, int32_t n, uint32_t* color, unsigned char* name) {
    if (!set.block || !*set.block || n < 0 || n >= set.count) return false;
    const int64_t size = get_handle_size(set.block);
    // Worked out in 64 bits, so a large n cannot wrap round and slip past the size check.
    const int64_t at = int64_t(n) * kColorSetEntrySize;
    if (at + kColorSetEntrySize > size) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(*set.block);
    // The name offset counts from the start of the block, not from the entry, and comes from the
    // data itself, so it is checked before use.
    const uint32_t offset = read_u32(bytes + at + kColorSetEntryNameOffset);
    if (offset >= size) return false;
    // The search stops at the end of the block: a name without its terminating zero is refused
    // instead of being read past the end.
    const void* end = std::memchr(bytes + offset, 0, size_t(size - offset));
    if (!end) return false;
    // The top byte is dropped, so 0xFF102030 comes out as 0x102030.
    if (color) *color = read_u32(bytes + at + kColorSetEntryColor) & 0xFFFFFF;
    if (name) {
        // The length must fit in one byte: a 300-character name is cut to 255, and the name buffer
        // needs 256 bytes.
        const size_t length =
            std::min<size_t>(255, size_t(static_cast<const unsigned char*>(end) - (bytes + offset)));
        name[0] = uint8_t(length);
        std::memcpy(name + 1, bytes + offset, length);
    }
    return true;
}

CColorSelector::CColorSelector() : CDropDownListControl(int16_t(0)) {
    CColorSelector::InitDefaults();
    CDropDownListControl::Reset();
    count = 0;
    color = 0;
    open = false;
}

// The base's defaults go first so that these sizes replace them. Both styles come out equally
// wide: 10 grid columns of 17 pixels make 170, the width of the single list column.
void CColorSelector::InitDefaults() {
    CDropDownListControl::InitDefaults();
    grid_cell_width = 17;
    grid_cell_height = 17;
    list_cell_width = 170;
    list_cell_height = 21;
    grid_rows = 8;
    grid_columns = 10;
    list_rows = 6;
    list_columns = 1;
}

void CColorSelector::Hover(event_record*) {}

void CColorSelector::SetColor(uint32_t c) {
    color = c;
}

void CColorSelector::LoadItems() {
    const int32_t n = current_color_set(0).count;
    // The count field is 16 bits wide; a set of 40000 colours is offered as its first 32767.
    count = int16_t(n > 0x7FFF ? 0x7FFF : n);
}

void CColorSelector::ItemChosen() {
    uint32_t c = 0;
    // When the entry cannot be read, the previous colour stays, and a subclass then applies that
    // one again.
    if (read_color_set_entry(current_color_set(0), current, &c, nullptr)) color = c;
}

void CColorSelector::DrawAt(GrafPtr* port, const Rect* rect) {
    if (!port || !rect) return;
    closed = *rect;
    owner_port = *port;
    GrafPtr saved = get_port();
    set_port(*port);
    // The swatch is a square as wide as the rectangle is high. With left 100 and height 20 it
    // spans 100 to 120, and the button starts at 119 so that the two frames share one line.
    const Rect swatch{rect->top, rect->left, rect->bottom, int16_t(rect->left + (rect->bottom - rect->top))};
    set_fore_color24(color);
    paint_rect(&swatch);
    set_fore_color24(kSwatchFrame);
    frame_rect(&swatch);
    const Rect button{rect->top, int16_t(swatch.right - 1), rect->bottom, rect->right};
    draw_theme_element(theme_drop_down_arrow, open ? theme_state_pressed : theme_state_normal, 3, &button);
    set_fore_color24(kSwatchFrame);
    frame_rect(&button);
    // The port is left with a black foreground before the caller's port comes back, so later
    // drawing in it does not pick up the frame colour.
    set_fore_color24(kBlack);
    set_port(saved);
}

void CColorSelector::DrawCell(bool selected, const Rect* cell_rect, Point cell) {
    if (!cell_rect) return;
    Rect r = *cell_rect;
    // Cells are numbered row by row: with 10 columns, column 3 of row 2 is entry 23. Cells beyond
    // the last entry are only erased.
    const int32_t index = int32_t(cell.h) + int32_t(cell.v) * columns;
    if (index >= count) {
        erase_rect(&r);
        return;
    }
    uint32_t entry_color = 0;
    unsigned char name[256];
    // A block too small for the entry or its name leaves the cell undrawn.
    if (!read_color_set_entry(current_color_set(0), index, &entry_color, name)) return;
    erase_rect(&r);
    // One pixel more to the right and below makes neighbouring cells overlap, so their frames meet
    // in a single line instead of a double one.
    r.right = int16_t(r.right + 1);
    r.bottom = int16_t(r.bottom + 1);
    set_fore_color24(selected ? system_color_rgb(COLOR_HIGHLIGHT) : kWhite);
    paint_rect(&r);
    set_fore_color24(kCellFrame);
    frame_rect(&r);
    Rect swatch{cell_rect->top, cell_rect->left, cell_rect->bottom,
                int16_t(cell_rect->left + (cell_rect->bottom - cell_rect->top))};
    // In a list cell 21 high starting at 0, the square shrinks from 0-21 to 2-19, and the name
    // then starts at 22.
    inset_rect(&swatch, 2, 2);
    set_fore_color24(entry_color);
    paint_rect(&swatch);
    if (style == kDropDownListStyle) {
        const Rect text{cell_rect->top, int16_t(swatch.right + 3), cell_rect->bottom, cell_rect->right};
        draw_text_in_rect(name, &text, kLabelSmall, 0,
                          selected ? system_color_rgb(COLOR_HIGHLIGHTTEXT) : kBlack);
    }
    set_fore_color24(kBlack);
}

bool CColorSelector::Click(GrafPtr* port, const Rect* rect, Point, uint32_t, uint16_t) {
    if (!port || !rect) return false;
    GrafPtr saved = get_port();
    // The corners are converted with the selector's own port current, since local coordinates are
    // relative to the current port. The caller's port is put back before the popup opens.
    set_port(*port);
    Point top_left{rect->top, rect->left}, bottom_right{rect->bottom, rect->right};
    local_to_global(&top_left);
    local_to_global(&bottom_right);
    set_port(saved);
    open = true;
    // The count has to be fresh before cells are drawn, because DrawCell erases every index at or
    // above it.
    LoadItems();
    ShowPopup(top_left, bottom_right);
    SetStyle(kDropDownGridStyle);
    return true;
}

void CColorSelector::Draw(GrafPtr* port, const Rect* rect) {
    DrawAt(port, rect);
}

bool CColorSelector::GetItemText(const Rect*, Point, StringPtr) {
    return true;
}

void CMainColorSelector::ItemChosen() {
    CColorSelector::ItemChosen();
    open = false;
    // The base has already stored the chosen colour in the field, so this must follow it; called
    // earlier, it would pass on the old colour.
    set_primary_color(color, false);
}

// Plain new throws when memory is short, so callers get a valid pointer or an exception, unlike
// the factory for widgets below, which can return null.
CMainColorSelector* get_main_color_selector() {
    // Lives to the end of the program, like the other selectors.
    static CMainColorSelector* selector = new CMainColorSelector;
    return selector;
}

namespace {

// What every widget selector does with a choice: the base's, then close, apply and redraw its element.
template <typename Apply>
void apply_choice(CColorSelector* s, uint32_t* color, const char* element, Apply apply) {
    // The qualified name bypasses virtual dispatch. A virtual call would land in the subclass's
    // ItemChosen, which called this function, and recurse without end.
    s->CColorSelector::ItemChosen();
    s->SetOpen(false);
    // The colour comes in by pointer because it is read only now, after the base has updated it;
    // passed by value it would be the colour from before the choice.
    apply(*color);
    redraw_element(find_element_id(element), true);
}

} // namespace

void CTextColorSelector::DrawAt(GrafPtr* port, const Rect* rect) {
    uint32_t c = 0;
    // Falls back to the primary colour when the text side has none to report.
    color = text_selector_color(&c) ? c : primary_color();
    CColorSelector::DrawAt(port, rect);
}

void CTextColorSelector::ItemChosen() {
    apply_choice(this, &color, "PB Text Color Selector", [](uint32_t c) { text_selector_color_chosen(c); });
}

// The colour is fetched again on every draw, so the swatch follows changes made elsewhere, such as
// another selection. The other widget selectors work the same way.
void CShapeStrokeColorSelector::DrawAt(GrafPtr* port, const Rect* rect) {
    color = current_shape_stroke_color();
    CColorSelector::DrawAt(port, rect);
}
void CShapeStrokeColorSelector::ItemChosen() {
    apply_choice(this, &color, "PB Shape Stroke Color",
                 [](uint32_t c) { set_selected_shapes_stroke_color(c); });
}

void CShapeFillColorSelector::DrawAt(GrafPtr* port, const Rect* rect) {
    color = current_shape_fill_color();
    CColorSelector::DrawAt(port, rect);
}
void CShapeFillColorSelector::ItemChosen() {
    apply_choice(this, &color, "PB Shape Fill Color", [](uint32_t c) { set_selected_shapes_fill_color(c); });
}

void CShapeDefaultStrokeColorSelector::DrawAt(GrafPtr* port, const Rect* rect) {
    color = default_shape_stroke_color();
    CColorSelector::DrawAt(port, rect);
}
// The redraw after the choice goes by element name, so this text must match the one
// new_color_selector_for_element tests for the same class.
void CShapeDefaultStrokeColorSelector::ItemChosen() {
    apply_choice(this, &color, "PB Default Shape Stroke Color",
                 [](uint32_t c) { set_default_shape_stroke_color(c); });
}

void CShapeDefaultFillColorSelector::DrawAt(GrafPtr* port, const Rect* rect) {
    color = default_shape_fill_color();
    CColorSelector::DrawAt(port, rect);
}
void CShapeDefaultFillColorSelector::ItemChosen() {
    apply_choice(this, &color, "PB Default Shape Fill Color",
                 [](uint32_t c) { set_default_shape_fill_color(c); });
}

void CGridVerticalColorSelector::DrawAt(GrafPtr* port, const Rect* rect) {
    color = grid_vertical_color();
    CColorSelector::DrawAt(port, rect);
}
// The setter runs before the redraw, since DrawAt reads the colour back from the grid settings and
// would otherwise show the old one.
void CGridVerticalColorSelector::ItemChosen() {
    apply_choice(this, &color, "Grid Vertical Color", [](uint32_t c) { set_grid_vertical_color(c); });
}

void CGridHorizontalColorSelector::DrawAt(GrafPtr* port, const Rect* rect) {
    color = grid_horizontal_color();
    CColorSelector::DrawAt(port, rect);
}
void CGridHorizontalColorSelector::ItemChosen() {
    apply_choice(this, &color, "Grid Horizontal Color", [](uint32_t c) { set_grid_horizontal_color(c); });
}

// Names are compared whole and case-sensitively.
CColorSelector* new_color_selector_for_element(const char* element_name) {
    if (!element_name) return nullptr;
    const std::string name = element_name;
    if (name == "PB Text Color Selector") return new (std::nothrow) CTextColorSelector;
    if (name == "PB Shape Stroke Color") return new (std::nothrow) CShapeStrokeColorSelector;
    if (name == "PB Shape Fill Color") return new (std::nothrow) CShapeFillColorSelector;
    if (name == "PB Default Shape Stroke Color") return new (std::nothrow) CShapeDefaultStrokeColorSelector;
    if (name == "PB Default Shape Fill Color") return new (std::nothrow) CShapeDefaultFillColorSelector;
    if (name == "Grid Vertical Color") return new (std::nothrow) CGridVerticalColorSelector;
    if (name == "Grid Horizontal Color") return new (std::nothrow) CGridHorizontalColorSelector;
    // This one gets the base class, whose ItemChosen only records the colour and applies it to
    // nothing.
    if (name == "Color Bucket Tool") return new (std::nothrow) CColorSelector;
    return nullptr;
}
