/*
 * Runs a control that shows its current item when closed and opens its items as a list or grid in
 * a popup window shared with other controls. ShowPopup builds the list, registers the control as
 * the window's object and places the window beside the control. Window events then reach the
 * virtual handlers, while drop_down_list_proc calls back into DrawCell. A chosen item, Escape or
 * deactivation ends with FreeList. File-level variables record whose list is in the shared window,
 * so that the next control can remove it. Style and view persist as a preference resource.
 */
#include "Controls/drop_down_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "AppShell/monitor_clamp.h"
#include "AppShell/mouse_down.h"
#include "Base/app_globals.h"
#include "Controls/dialog_utilities.h"
#include "Controls/pixmap32.h"
#include "Controls/preference_resources.h"
#include "Controls/text_in_rect.h"
#include "Palettes/tooltip_windows.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_theme.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr uint32_t kFrameBlue = 0x7F9DB9;
constexpr uint32_t kCellGrey = 0x999999;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr int32_t kTooltipTicks = 10;
constexpr int32_t kListOptions = 0x1000;
constexpr int16_t kMaxLayoutExtent = 8192;
constexpr uint32_t kEscapeCharacter = 27;
// A Pascal string, its length byte first. The literal is split because D is a hexadecimal digit:
// written as one piece, the escape would swallow the letters after 04.
constexpr unsigned char kLayoutName[] = "\x04"
                                        "DDSS";

// Cell width, cell height, rows and columns of each style; InitDefaults rewrites the rows of styles 1
// and 2.
struct style_geometry {
    int16_t cell_width, cell_height, rows, columns;
};
// Indexed by style number and shared by all controls: rows written by one control's InitDefaults
// are what another's ApplyLayout reads.
style_geometry g_styles[4] = {{0, 0, 0, 0}, {175, 21, 5, 1}, {35, 35, 4, 5}, {175, 29, 5, 1}};

// The tooltip timer of every open list: the last mouse position, whether the timer runs and since when.
Point g_hover_point{-32768, -32768};
bool g_hover_timing = false;
uint32_t g_hover_start = 0;

// The list a drop-down control left in the shared window, and that control.
ListHandle g_shared_list = nullptr;
// Not owned here. FreeList and the destructor clear it, so no pointer to a destroyed control stays
// behind.
CDropDownListControl* g_shared_owner = nullptr;

// Rounds a count up to whole rows: 17 items in 5 columns give 3 remainder 2, so 4. A divisor of 0
// or less gives 0 instead of a division by zero.
int16_t ceil_div(int32_t a, int32_t b) {
    if (b <= 0) return 0;
    return int16_t(a / b + (a % b != 0 ? 1 : 0));
}

// ⌈a ÷ b⌉ for a possibly negative a, as the hit tests use it.
int32_t ceil_div_signed(int32_t a, int32_t b) {
    if (b <= 0) return 0;
    // The result serves as a cell number counted from 1: with b 21, offsets 1 to 21 give 1 and 22
    // gives 2. Offset 0 gives 0 and -30 gives -1, both of which the hit test rejects.
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Null both when there is no place for the window pointer and when that place is still empty.
WindowPtr shared_window() {
    WindowPtr* w = get_selector_popup_window();
    return w ? *w : nullptr;
}

} // namespace

// Windows keeps red in the low byte and blue in the third; the drawing calls here take red
// highest. 0x00D77800 becomes 0x0078D7.
uint32_t system_color_rgb(int index) {
    const DWORD bgr = GetSysColor(index);
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

void draw_thumbnail(pixmap32* header, pixel_handle thumbnail, const Rect& src, const Rect& dest) {
    Rect bounds{};
    if (!header || !pixel_block_bounds(thumbnail, &bounds)) return;
    const int16_t rows = int16_t(bounds.bottom - bounds.top), columns = int16_t(bounds.right - bounds.left);
    // The pixels start 8 bytes into the block, and the header is merely pointed at them for the
    // length of this call.
    auto* pixels = reinterpret_cast<uint32_t*>(*thumbnail + 8);
    set_pixmap32_data(header, rows, columns, pixels);
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    // The source part, within the block's Rect, relative to its top-left.
    const int sl = std::clamp<int>(src.left - bounds.left, 0, columns);
    const int st = std::clamp<int>(src.top - bounds.top, 0, rows);
    // Clamping from sl rather than 0 keeps the width from going negative when the source lies
    // outside the block; an empty part then draws nothing.
    const int sr = std::clamp<int>(src.right - bounds.left, sl, columns);
    const int sb = std::clamp<int>(src.bottom - bounds.top, st, rows);
    if (dw > 0 && dh > 0 && sr > sl && sb > st) {
        std::vector<uint32_t> out(size_t(dw) * size_t(dh));
        for (int y = 0; y < dh; ++y) {
            // Nearest-pixel scaling by integer division. For 100 source rows drawn in 21, row 20
            // reads 20 * 100 / 21 = 95; as y stays below dh, sy stays below sb.
            const int sy = st + y * (sb - st) / dh;
            for (int x = 0; x < dw; ++x) {
                const int sx = sl + x * (sr - sl) / dw;
                out[size_t(y) * size_t(dw) + size_t(x)] =
                    pixmap32_pixels(header)[size_t(sy) * size_t(columns) + size_t(sx)] & 0xFFFFFF;
            }
        }
        copy_pixels_to_port(out.data(), int16_t(dh), int16_t(dw), dest.left, dest.top);
    }
    // Detaches the header, so that it no longer points into a thumbnail owned by an item when the
    // caller frees it.
    set_pixmap32_data(header, 0, 0, nullptr);
}

// ---- CSelectorWindow ----

void CSelectorWindow::Update(event_record*) {}
void CSelectorWindow::Click(event_record*) {}
// False means the key was not handled, which key passes on as 0.
bool CSelectorWindow::KeyDown(event_record*) {
    return false;
}
void CSelectorWindow::Hover(event_record*) {}
void CSelectorWindow::Activate(event_record*) {}

// The lower-case methods forward to the virtual capitalised ones that a subclass overrides. Of
// these, key alone reports whether the event was used; the others return 0.
int32_t CSelectorWindow::update(event_record* event) {
    Update(event);
    return 0;
}
int32_t CSelectorWindow::click(event_record* event) {
    Click(event);
    return 0;
}
int32_t CSelectorWindow::key(event_record* event) {
    return KeyDown(event) ? 1 : 0;
}
int32_t CSelectorWindow::mouse(event_record* event) {
    Hover(event);
    return 0;
}
int32_t CSelectorWindow::activate(event_record* event) {
    Activate(event);
    return 0;
}

// ---- CellInfo ----

CDropDownListControl::CellInfo::CellInfo(pixel_handle thumb, ConstStringPtr text) : thumbnail(thumb) {
    // Copies the length byte and the characters, so at most 256 bytes.
    if (text) std::memcpy(name, text, size_t(text[0]) + 1);
}

CDropDownListControl::CellInfo::~CellInfo() {
    // The item owns the handle it was constructed with, so one handle must not be given to two
    // items.
    free_handle(thumbnail);
}

// Makes a deep copy: both items free their thumbnail on destruction, so sharing the handle would
// free it twice. When either allocation fails the result is null and no half-made copy remains.
CDropDownListControl::CellInfo* CDropDownListControl::CellInfo::Clone() const {
    auto* copy = new (std::nothrow) CellInfo;
    if (!copy) return nullptr;
    std::memcpy(copy->name, name, sizeof name);
    if (thumbnail) {
        const int32_t size = get_handle_size(thumbnail);
        copy->thumbnail = NewHandle(size);
        if (!copy->thumbnail) {
            delete copy;
            return nullptr;
        }
        std::memcpy(*copy->thumbnail, *thumbnail, size_t(size));
    }
    return copy;
}

// ---- construction ----

void drop_down_list_proc(int16_t message, bool selected, const Rect* cell_rect, Point cell, int16_t, int16_t,
                         void* list) {
    // ShowPopup sets this reference after the list has been built, hence the test for a missing
    // control before drawing.
    auto* control = static_cast<CDropDownListControl*>(get_list_reference(static_cast<ListHandle>(list)));
    if (message == 1 && control && cell_rect) control->DrawCell(selected, cell_rect, cell);
    if (message == 3) {
        // The keyboard focus goes back to the frame.
        if (g_shell.frame_window) SetFocus(g_shell.frame_window);
    }
}

CDropDownListControl::CDropDownListControl(const Rect& closed_rect, GrafPtr owner, int32_t menu,
                                           int16_t row_count)
    : kind_menu(menu), closed(closed_rect), owner_port(owner) {
    Construct(row_count);
}

CDropDownListControl::CDropDownListControl(int16_t row_count) {
    Construct(row_count);
}

void CDropDownListControl::Construct(int16_t row_count) {
    list_definition = make_list_definition(kDropDownListDefinition, drop_down_list_proc);
    // Without an id, the LoadLayout inside Reset returns at once and the built-in sizes stand.
    layout_id = kNoDropDownLayout;
    // Virtual calls reach this class's own forms here; subclasses run theirs after construction.
    CDropDownListControl::InitDefaults();
    // Belongs between the two calls: InitDefaults would overwrite the row count, and Reset derives
    // the view from it. With 8 rows the view's bottom becomes 21 * 8 + 4 = 172.
    if (row_count != 0) list_rows = row_count;
    CDropDownListControl::Reset();
    open = false;
    kind_number = 0;
}

CDropDownListControl::~CDropDownListControl() {
    // The list goes before the items, because drawing a cell reads them through the list's
    // reference to this control.
    FreeList();
    if (g_shared_owner == this) g_shared_owner = nullptr;
    if (WindowPtr w = shared_window()) {
        window_record* record = get_selector_popup_record();
        // Another control may have taken over the shared window since; its popup must stay up. If
        // this control is still registered, clearing the pointer keeps later events from reaching
        // a destroyed object.
        if (record && record->window_object == static_cast<window_object*>(this)) {
            hide_window(w);
            record->window_object = nullptr;
        }
    }
    DeleteItems();
}

void CDropDownListControl::InitDefaults() {
    grid_cell_width = 35;
    grid_cell_height = 35;
    grid_rows = 4;
    grid_columns = 5;
    list_cell_width = 175;
    list_cell_height = 21;
    list_rows = 5;
    list_columns = 1;
    g_styles[kDropDownListStyle].rows = list_rows;
    g_styles[kDropDownGridStyle].rows = grid_rows;
}

// Forgets the list pointer without disposing of the list and leaves the items alone, so an open
// list has to go through FreeList beforehand.
void CDropDownListControl::Reset() {
    style = kDropDownListStyle;
    popup_window = nullptr;
    list = nullptr;
    current = 0;
    count = 0;
    kind_value = 0;
    cell_height = list_cell_height;
    cell_width = list_cell_width;
    // A margin of 4 pixels above and to the left of the cells. Five rows of 21 and one column of
    // 175 give a bottom of 109 and a right edge of 179.
    view = Rect{4, 4, int16_t(list_cell_height * list_rows + 4), int16_t(list_cell_width * list_columns + 4)};
    rows = list_rows;
    columns = list_columns;
    // Comes last so that a stored layout replaces the defaults set above.
    LoadLayout();
}

// ---- items ----

bool CDropDownListControl::AppendItem(CellInfo* item) {
    // From here on the item belongs to the control: it is deleted even when the append fails, so
    // the caller must not free it. count is not raised here.
    if (!item) return false;
    try {
        items.push_back(item);
    } catch (const std::bad_alloc&) {
        delete item;
        return false;
    }
    return true;
}

void CDropDownListControl::DeleteItems() {
    for (CellInfo* item : items)
        delete item;
    items.clear();
}

// The handle stays the item's property. Both count and the vector's size are checked because they
// are kept separately and can differ.
pixel_handle CDropDownListControl::GetItemData(int16_t n) const {
    if (n < 0 || n >= count || size_t(n) >= items.size() || !items[size_t(n)]) return nullptr;
    return items[size_t(n)]->thumbnail;
}

const unsigned char* CDropDownListControl::GetItemName(int16_t n) const {
    if (n < 0 || n >= count || size_t(n) >= items.size() || !items[size_t(n)]) return nullptr;
    return items[size_t(n)]->name;
}

// The first of several equal names wins, and current keeps its value when none matches.
bool CDropDownListControl::SelectItemByName(ConstStringPtr name) {
    if (!name) return false;
    for (int16_t i = 0; i < count && size_t(i) < items.size(); ++i)
        if (items[size_t(i)] && equal_pstrings(items[size_t(i)]->name, name)) {
            current = i;
            return true;
        }
    return false;
}

bool CDropDownListControl::SetCurrentItem(int16_t n) {
    if (n < 0 || n >= count) return false;
    current = n;
    return true;
}

// Empty hooks for subclasses. Click calls ItemChosen as its last step.
void CDropDownListControl::ItemChosen() {}
void CDropDownListControl::LoadItems() {}
CCustomPalCommand* CDropDownListControl::NewCommand(int16_t) {
    return nullptr;
}

// ---- layout ----

void CDropDownListControl::LoadLayout() {
    if (layout_id == kNoDropDownLayout) return;
    unsigned char bytes[kDropDownLayoutSize];
    // A missing or short resource leaves the defaults.
    if (!read_preference_resource(kDropDownLayoutType, layout_id, bytes, kDropDownLayoutSize)) return;
    dropdown_layout layout{};
    // The resource holds 4 bytes of style followed by 8 of view, the order SaveLayout writes.
    // Copying the fields separately keeps the stored form independent of the structure's padding.
    std::memcpy(&layout.style, bytes, 4);
    std::memcpy(&layout.view, bytes + 4, 8);
    ApplyLayout(layout);
}

void CDropDownListControl::ApplyLayout(const dropdown_layout& layout) {
    // The style later indexes g_styles, so an unknown one is refused before anything in the
    // control changes.
    if (layout.style < kDropDownListStyle || layout.style > kDropDownPictureStyle) return;
    // A view that is empty, reversed or larger than any screen is damaged: the window's size is computed
    // from it in 16 bits.
    const Rect& v = layout.view;
    if (v.top < 0 || v.left < 0 || v.bottom <= v.top || v.right <= v.left || v.bottom > kMaxLayoutExtent ||
        v.right > kMaxLayoutExtent)
        return;
    style = layout.style;
    view = layout.view;
    const style_geometry& g = g_styles[layout.style];
    cell_height = g.cell_height;
    cell_width = g.cell_width;
    rows = g.rows;
    columns = g.columns;
    // LoadLayout ends here too, so loading a valid layout also writes it back.
    SaveLayout();
}

void CDropDownListControl::SaveLayout() const {
    if (layout_id == kNoDropDownLayout) return;
    unsigned char bytes[kDropDownLayoutSize];
    std::memcpy(bytes, &style, 4);
    std::memcpy(bytes + 4, &view, 8);
    (void)write_preference_resource(kDropDownLayoutType, layout_id, kLayoutName, bytes, kDropDownLayoutSize);
}

void CDropDownListControl::GetLayout(dropdown_layout* out) const {
    if (!out) return;
    out->style = style;
    out->view = view;
}

// ---- opening and closing ----

void CDropDownListControl::FreeList() {
    if (!list) return;
    // The shared record is cleared along with the list it names; otherwise the next ShowPopup
    // would dispose of the same list again. A list that is not the shared one leaves the record
    // alone.
    if (g_shared_list == list) {
        g_shared_list = nullptr;
        g_shared_owner = nullptr;
    }
    dispose_list(list);
    list = nullptr;
}

void CDropDownListControl::Popup(Point top_left, Point bottom_right, event_record*) {
    ShowPopup(top_left, bottom_right);
}

void CDropDownListControl::BuildList(WindowPtr window) {
    popup_window = window;
    const Rect empty{0, 0, 0, 0};
    // The list starts with empty bounds and gets its columns and rows below. Points are vertical
    // first, so the cell size is height, then width.
    list = new_list(&view, &empty, Point{cell_height, cell_width}, kDropDownListDefinition, window, false,
                    true, false, true);
    if (!list) return;
    set_list_options(list, kListOptions);
    add_list_columns(columns, 0, list);
    add_list_rows(rows, 0, list);
}

void CDropDownListControl::ShowPopup(Point top_left, Point bottom_right) {
    const int16_t scroll_width = int16_t(GetSystemMetrics(SM_CXVSCROLL));
    LoadLayout();
    open = true;
    // Replaces the layout's row count, which describes the visible part, by what the items need:
    // 12 items in 5 columns take 3 rows.
    rows = ceil_div(count, columns);
    // Items run along the rows: with 5 columns, item 7 is in column 2 of row 1, both counted from
    // 0.
    const int16_t column = columns > 0 ? int16_t(current % columns) : 0;
    const int16_t row = columns > 0 ? int16_t(current / columns) : 0;
    WindowPtr window = shared_window();
    window_record* record = get_selector_popup_record();
    if (!window || !record) return;

    // Whatever list another control left in the shared window goes first.
    if (g_shared_list) {
        if (g_shared_owner) {
            // Goes through the owner so that its own list pointer becomes null as well; disposing
            // of the list directly would leave the owner with a dead one.
            g_shared_owner->FreeList();
        } else {
            dispose_list(g_shared_list);
            g_shared_list = nullptr;
        }
    }
    FreeList();
    BuildList(window);
    if (!list) return;
    // Set before drawing is turned on, since the cell procedure finds this control through it.
    // Drawing stays off while the selection and scroll position are set, so no intermediate state
    // is painted.
    set_list_reference(list, this);
    set_list_drawing(list, false);
    set_list_selection_flags(list, list_only_one);
    set_list_selection(true, Point{row, column}, list);
    scroll_list(column, row, list);
    set_list_drawing(list, true);
    g_shared_list = list;
    g_shared_owner = this;
    record->window_object = static_cast<window_object*>(this);

    // Leaves room for the scroll bar and a 5-pixel margin: a view of 179 by 109 with a 17-pixel
    // bar makes a window of 201 by 114.
    const int16_t width = int16_t(view.right + scroll_width + 5), height = int16_t(view.bottom + 5);
    size_window(window, width, height);

    // Just below the control, aligned with its left edge; to its right, or else to its left, when there
    // is no room below.
    Rect r{int16_t(bottom_right.v + 3), int16_t(top_left.h + 3), int16_t(bottom_right.v + view.bottom + 8),
           int16_t(top_left.h + view.right + scroll_width + 8)};
    clamp_rect_to_monitor(&r);
    // The clamp has moved the popup up over the control, so it is tried beside it, shifted by the
    // control's width.
    if (r.top < bottom_right.v) {
        const int16_t shift = int16_t(bottom_right.h - top_left.h);
        r.left = int16_t(r.left + shift);
        r.right = int16_t(r.right + shift);
        clamp_rect_to_monitor(&r);
        // Still overlapping after the second clamp, it goes to the left with a gap of 3. For a
        // control from 900 to 1000 and a popup 201 wide clamped to a left edge of 823, the right
        // edge becomes 897 and the left 696.
        if (r.left < bottom_right.h) {
            const int16_t w = int16_t(r.right - r.left);
            r.right = int16_t(top_left.h - 3);
            r.left = int16_t(r.right - w);
        }
    }
    move_window(window, r.left, r.top, true);
    show_window(window);
    Update(nullptr);
}

void CDropDownListControl::Update(event_record*) {
    // popup_window is null until a list has been built, so the shared window serves as the
    // fallback. The event is not used, which lets ShowPopup and RebuildList call this with null.
    WindowPtr window = popup_window ? popup_window : shared_window();
    if (!window) return;
    GrafPtr saved = get_port();
    set_port(window);
    Rect all = window->port_rect;
    set_back_color24(kWhite);
    erase_rect(&all);
    if (list) update_list(get_window_visible_region(window), list);
    set_port(saved);
}

void CDropDownListControl::Click(event_record* event) {
    if (!event || !list) return;
    // Found before click_list runs, because tracking the click may scroll the list and put another
    // item under the same point.
    const int16_t item = ItemAtPoint(event->where);
    click_list(event->where, event->modifiers, list);
    Point cell{0, 0};
    const bool any = get_list_selection(&cell, list);
    // A click on the scroll bar, the margin or an unused cell leaves the popup open.
    if (item == -1 || !any) return;
    // Must be read before FreeList. ItemChosen runs after the popup has been taken down, so an
    // override finds current updated and no list open.
    current = int16_t(cell.h + cell.v * columns);
    if (WindowPtr w = shared_window()) hide_window(w);
    open = false;
    hide_tooltip();
    FreeList();
    ItemChosen();
}

bool CDropDownListControl::KeyDown(event_record* event) {
    // The low byte of the message is the character. Other keys, and any key while closed, are
    // reported as not handled.
    if (!event || !open || (event->message & 0xFF) != kEscapeCharacter) return false;
    if (WindowPtr w = shared_window()) hide_window(w);
    open = false;
    hide_tooltip();
    FreeList();
    return true;
}

int16_t CDropDownListControl::ItemAtPoint(Point p) const {
    if (!list || cell_width <= 0 || cell_height <= 0) return -1;
    // Cells count from 1 here. With the view's left edge at 4 and cells 35 wide, h = 80 gives 76 /
    // 35 rounded up, column 3.
    const int32_t column = ceil_div_signed(p.h - view.left, cell_width);
    if (column < 1 || column > columns) return -1;
    const Rect visible = get_list_visible(list);
    const int32_t row = ceil_div_signed(p.v - view.top, cell_height);
    if (row < 1 || row > visible.bottom - visible.top) return -1;
    // Adds the rows scrolled off the top and returns to counting from 0. In 5 columns with row 2
    // first in view, column 3 of the first visible row is 3 + 5 * 2 - 1 = 12. Cells past the last
    // item give -1.
    const int32_t index = column + columns * (visible.top + row - 1) - 1;
    return index < count ? int16_t(index) : int16_t(-1);
}

void CDropDownListControl::ShowItemTooltip(event_record* event) {
    // Away from the items the index is -1, for which GetItemName returns null, so no tooltip is
    // made. Hover has already checked the event.
    const unsigned char* name = GetItemName(ItemAtPoint(event->where));
    if (!name) return;
    WindowPtr tip = make_tooltip_window(name, event, shared_window());
    // When the new window is not the one accepted as the current tooltip, it is disposed of here
    // so that it does not leak.
    if (tip && set_tooltip_window(tip) != tip) dispose_window(tip);
}

void CDropDownListControl::Hover(event_record* event) {
    if (!event || !tooltips_enabled()) return;
    const bool press = event->kind == mouse_down_event;
    const bool same = event->where.h == g_hover_point.h && event->where.v == g_hover_point.v;
    // Resting takes several calls: the first at a new position stores it, the next starts the
    // timer, and a later one shows the tooltip once more than 10 ticks have passed. A press counts
    // as movement even on the same spot, so it hides the tooltip and starts over.
    if (same && !press) {
        if (!g_hover_timing) {
            g_hover_timing = true;
            g_hover_start = get_ticks();
            return;
        }
        if (g_hover_start != 0 && ticks_between(g_hover_start, get_ticks()) > kTooltipTicks &&
            !get_tooltip_window()) {
            ShowItemTooltip(event);
            g_hover_timing = false;
        }
        return;
    }
    hide_tooltip();
    g_hover_timing = false;
    g_hover_point = event->where;
}

void CDropDownListControl::Activate(event_record* event) {
    // Losing activation closes the list as a cancel: current keeps its value and ItemChosen is not
    // called.
    if (event && !(event->modifiers & active_flag)) {
        open = false;
        FreeList();
    }
}

// ---- drawing ----

void CDropDownListControl::DrawClosed() {
    if (!owner_port) return;
    GrafPtr saved = get_port();
    set_port(owner_port);
    set_fore_color24(kBlack);
    // The thumbnail gets a square as wide as the control is high, and the arrow the rest. Starting
    // the arrow one pixel early makes the two frames share a line: a control 100 by 21 at 0 has
    // its square from 0 to 21 and its arrow from 20 to 100.
    const int16_t side = int16_t(closed.bottom - closed.top);
    Rect square{closed.top, closed.left, closed.bottom, int16_t(closed.left + side)};
    if (count > 0 && GetItemData(current)) {
        if (pixmap32* header = new_pixmap32_header()) {
            Rect source{};
            if (pixel_block_bounds(GetItemData(current), &source))
                draw_thumbnail(header, GetItemData(current), source, square);
            free_offscreen_pixmap(header);
        }
    }
    set_fore_color24(kFrameBlue);
    frame_rect(&square);
    const Rect arrow{closed.top, int16_t(square.right - 1), closed.bottom, closed.right};
    draw_theme_element(theme_drop_down_arrow, open ? theme_state_pressed : theme_state_normal, 3, &arrow);
    set_fore_color24(kFrameBlue);
    frame_rect(&arrow);
    set_fore_color24(kBlack);
    set_port(saved);
}

void CDropDownListControl::Draw(GrafPtr port, const Rect* rect, bool button) {
    if (!rect) return;
    if (!button) {
        // The plain form remembers port and rectangle, so that DrawClosed can repaint later
        // without arguments. The button form below stores neither.
        owner_port = port;
        closed = *rect;
        DrawClosed();
        return;
    }
    GrafPtr saved = get_port();
    set_port(port);
    set_fore_color24(kBlack);
    const Rect r = *rect;
    if (count > 0 && GetItemData(current)) {
        if (pixmap32* header = new_pixmap32_header()) {
            Rect source{};
            if (pixel_block_bounds(GetItemData(current), &source))
                draw_thumbnail(header, GetItemData(current), source, r);
            free_offscreen_pixmap(header);
        }
    }
    set_fore_color24(kBlack);
    frame_rect(&r);
    // A one-pixel bevel inside the frame: light above and left, grey below and right.
    set_fore_color24(kWhite);
    move_to(int16_t(r.left + 1), int16_t(r.bottom - 2));
    line_to(int16_t(r.left + 1), int16_t(r.top + 1));
    line_to(int16_t(r.right - 2), int16_t(r.top + 1));
    set_fore_color24(kCellGrey);
    line_to(int16_t(r.right - 2), int16_t(r.bottom - 2));
    line_to(int16_t(r.left + 1), int16_t(r.bottom - 2));
    // The step triangle in the bottom-right corner.
    Rect step{int16_t(r.bottom - 6), int16_t(r.right - 3), int16_t(r.bottom - 2), int16_t(r.right - 2)};
    // Four passes, each one column further left: a white pixel on top with black below it, 3, 2, 1
    // and finally 0 pixels high, which forms the slanted edge.
    while (step.top < step.bottom) {
        set_fore_color24(kWhite);
        paint_rect(&step);
        step.top = int16_t(step.top + 1);
        set_fore_color24(kBlack);
        paint_rect(&step);
        step.left = int16_t(step.left - 1);
        step.right = int16_t(step.right - 1);
    }
    set_fore_color24(kBlack);
    set_port(saved);
}

void CDropDownListControl::DrawAt(GrafPtr* port, const Rect* rect) {
    if (port) Draw(*port, rect, false);
}

void CDropDownListControl::DrawCell(bool selected, const Rect* cell_rect, Point cell) {
    Rect r = *cell_rect;
    const int32_t index = int32_t(cell.v) * columns + cell.h;
    // The last row may be partly filled: with 12 items in 5 columns, its cells 2 to 4 have indexes
    // 12 to 14 and are erased.
    if (index >= count) {
        erase_rect(&r);
        return;
    }
    // One pixel larger than the cell, so that neighbouring frames overlap in a single line instead
    // of doubling.
    r.bottom = int16_t(r.bottom + 1);
    r.right = int16_t(r.right + 1);
    set_fore_color24(kCellGrey);
    frame_rect(&r);
    inset_rect(&r, 1, 1);
    set_fore_color24(kWhite);
    paint_rect(&r);
    if (selected) {
        const uint32_t highlight = system_color_rgb(COLOR_HIGHLIGHT);
        set_fore_color24(highlight);
        frame_rect(&r);
        // A grid cell is mostly thumbnail, so its selection is a highlighted frame; the other
        // styles fill the whole cell.
        if (style != kDropDownGridStyle) paint_rect(&r);
    }
    set_fore_color24(kBlack);
    // Tested after the frame and background, so a missing item still shows as an empty cell.
    if (items.empty() || size_t(index) >= items.size() || !items[size_t(index)]) return;
    pixmap32* header = new_pixmap32_header();
    if (!header) return;
    inset_rect(&r, 2, 2);
    // The rectangle has grown by 1 and been inset by 1 and by 2, so its height is the cell's less
    // 5: 16 for a cell of 21, 30 for one of 35. The same subtraction makes the width match.
    const Rect square{r.top, r.left, r.bottom, int16_t(r.left + cell_height - 5)};
    const CellInfo* item = items[size_t(index)];
    Rect source{};
    if (item->thumbnail && pixel_block_bounds(item->thumbnail, &source)) {
        pen_normal();
        draw_thumbnail(header, item->thumbnail, source, square);
    }
    if (style == kDropDownListStyle) {
        const Rect text{r.top, int16_t(square.right + 3), r.bottom,
                        int16_t(square.right + 3 + list_cell_width - cell_height + 5)};
        draw_text_in_rect(item->name, &text, kLabelSmall, 0,
                          selected ? system_color_rgb(COLOR_HIGHLIGHTTEXT) : kBlack);
    }
    free_offscreen_pixmap(header);
}

// ---- styles ----

void CDropDownListControl::RebuildList(int16_t new_rows, int16_t new_columns, Point cell_size,
                                       int32_t new_style) {
    const int16_t scroll_width = int16_t(GetSystemMetrics(SM_CXVSCROLL));
    // Needs an open list and a view already set for the new style, as SetStyle provides. Drawing
    // is off until the cells, sizes and selection agree again.
    set_list_drawing(list, false);
    delete_list_rows(0, 0, list);
    delete_list_columns(0, 0, list);
    columns = new_columns;
    rows = new_rows;
    add_list_columns(columns, 0, list);
    add_list_rows(rows, 0, list);
    cell_height = cell_size.v;
    cell_width = cell_size.h;
    set_list_cell_size(cell_size, list);
    style = new_style;
    size_list(int16_t(view.right - view.left), int16_t(view.bottom - view.top), list);
    if (WindowPtr w = popup_window ? popup_window : shared_window())
        size_window(w, int16_t(view.right + scroll_width + 5), int16_t(view.bottom + 5));
    // The same item keeps the selection, though its cell changes with the columns: item 7 goes
    // from row 7 of the list to row 1, column 2 of the grid.
    const Point cell{columns > 0 ? int16_t(current / columns) : int16_t(0),
                     columns > 0 ? int16_t(current % columns) : int16_t(0)};
    set_list_selection(true, cell, list);
    const Rect visible = get_list_visible(list);
    // Scrolling is relative, so the distance is taken from the cell now at the top-left of the
    // visible part.
    scroll_list(int16_t(cell.h - visible.left), int16_t(cell.v - visible.top), list);
    set_list_drawing(list, true);
    Update(nullptr);
}

int32_t CDropDownListControl::SetStyle(int32_t new_style) {
    // A style of 0 changes nothing and so serves to ask for the one in force.
    if (new_style == 0 || new_style == style) return style;
    // With no list open, the number alone is recorded; view and cell sizes keep their values.
    if (!list) {
        style = new_style;
        return style;
    }
    // An open list can switch between list and grid; another style returns 0 and leaves the list
    // as it is.
    if (new_style != kDropDownListStyle && new_style != kDropDownGridStyle) return 0;
    if (count < 1) return style;
    if (new_style == kDropDownListStyle) {
        view = Rect{4, 4, int16_t(list_cell_height * list_rows + 4),
                    int16_t(list_cell_width * list_columns + 4)};
        RebuildList(count, list_columns, Point{list_cell_height, list_cell_width}, new_style);
    } else {
        view = Rect{4, 4, int16_t(grid_cell_height * grid_rows + 4),
                    int16_t(grid_cell_width * grid_columns + 4)};
        // The grid has at least grid_rows rows, so that it fills its view: 12 items in 5 columns
        // need 3 but get 4. The list style has one row for each item and scrolls.
        RebuildList(std::max<int16_t>(ceil_div(count, grid_columns), grid_rows), grid_columns,
                    Point{grid_cell_height, grid_cell_width}, new_style);
    }
    return style;
}
