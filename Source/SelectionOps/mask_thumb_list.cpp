/*
 * Draws the scrolling list of a document's mask channels and turns clicks, scrolling and resizing
 * into changes to it. The scroll position, mask_list_top, belongs to the current canvas, while the
 * list's height is kept in the single list object. Drawing, hit testing and scrolling all convert
 * between pixels and rows with that position and CellHeight, so they must agree on both. Entries
 * come from the channel list, which Click and FirstVisible bring up to date before they use the
 * position.
 */
#include "SelectionOps/mask_thumb_list.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/context_menus.h"
#include "Controls/element_ids.h"
#include "Controls/scroll_steps.h"
#include "Controls/ui_elements.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "SelectionOps/mask_attribute_dialogs.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/select_mask.h"

namespace {

// Click chooses no entry past this row, though such a click still counts as handled.
constexpr int16_t kLastListedRow = 32;
constexpr int16_t kBoxLeft = 1, kBoxRight = 17;
constexpr int16_t kThumbnailLeft = 18 + 3;
// At 20 pixels or below, rows show only the box and the name.
constexpr int16_t kThumbnailsShownAbove = 20;
constexpr int16_t kNameLength = 32;
constexpr uint32_t kRowSeparator = 0x808080;
constexpr uint16_t kContextPress = 0x1000;
constexpr uint16_t kOtherModifiers = 0x0100 | 0x0200 | 0x0800;

CMaskThumbList g_list;

int16_t thumb_size() {
    return get_thumb_list_settings().MaskThumbPixels();
}

bool point_in(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// The list rectangle without its last column and row.
Rect inner(const Rect& list) {
    // point_in leaves out the right and bottom edges as well, so a list with bottom 200 accepts v
    // up to 198.
    return Rect{list.top, list.left, static_cast<int16_t>(list.bottom - 1), static_cast<int16_t>(list.right - 1)};
}

// The entry's name as the list shows it, cut to 32 characters.
void row_name(const channel_entry* entry, unsigned char* out) {
    // The extra byte is the Pascal length byte, so out must hold at least 33 bytes.
    copy_pstring(out, entry->name, kNameLength + 1);
}

// An entry without a mask stands for the document's own picture.
pixmap32* entry_thumbnail(canvas* c, channel_entry* entry, int16_t size) {
    if (entry->mask == nullptr) return get_document_thumbnail(c, size);
    if (entry->kind == channel_layer_mask) return get_layer_mask_thumbnail(entry->mask, size);
    return get_user_mask_thumbnail(entry->mask, size);
}

} // namespace

CMaskThumbList& mask_list_object() {
    return g_list;
}

// The 6 pixels are the margin around the thumbnail, which DrawItem places 3 below the row's top:
// 30-pixel thumbnails give 36-pixel rows.
int16_t CMaskThumbList::CellHeight() {
    return static_cast<int16_t>(thumb_size() + 6);
}

int16_t CMaskThumbList::FirstVisible() {
    if (current_canvas == nullptr) return 0;
    sync_channel_list();
    return current_canvas->mask_list_top;
}

int16_t CMaskThumbList::ItemCount() {
    return current_canvas != nullptr ? count_channel_entries(current_canvas) : 0;
}

// Returns false only for an entry without a mask whose document thumbnail is already cached at the
// current size; when that can't be established, the row is drawn.
bool CMaskThumbList::NeedsDraw(int16_t row) {
    canvas* c = current_canvas;
    if (c == nullptr || c->thumbnails == nullptr) return true;
    const channel_entry* entry = get_channel_entry_at(c, row);
    if (entry == nullptr || entry->mask != nullptr) return true;
    return c->thumbnails->documents.count(thumb_size()) == 0;
}

// Rows are placed relative to the first visible one, which starts a pixel lower. With 36-pixel
// rows, a list top of 100 and first row 2, row 4 spans 172 to 208 and row 2 spans 101 to 136.
Rect CMaskThumbList::RowRect(int16_t row, Point top_left, Point bottom_right) {
    const int16_t h = CellHeight();
    const int16_t first = current_canvas != nullptr ? current_canvas->mask_list_top : 0;
    const int32_t top = top_left.v + h * (row - first);
    return Rect{static_cast<int16_t>(top + (row == first ? 1 : 0)), top_left.h, static_cast<int16_t>(top + h),
                bottom_right.h};
}

Rect CMaskThumbList::VisibilityBox(const Rect& row) {
    return Rect{row.top, static_cast<int16_t>(row.left + kBoxLeft), row.bottom,
                static_cast<int16_t>(row.left + kBoxRight)};
}

// Returns 0 if there is no document or entry to draw, otherwise 1.
int16_t CMaskThumbList::DrawItem(int16_t row, Point top_left, Point bottom_right, GrafPtr port) {
    canvas* c = current_canvas;
    if (c == nullptr) return 0;
    channel_entry* entry = get_channel_entry_at(c, row);
    if (entry == nullptr) return 0;
    saved_port keep;
    if (port) set_port(port);
    Rect r = RowRect(row, top_left, bottom_right);
    // Keeps a partly visible last row from drawing over the list's bottom line.
    r.bottom = std::min(r.bottom, static_cast<int16_t>(bottom_right.v - 1));
    r.right = static_cast<int16_t>(r.right - 1);
    const bool selected = entry->selected != 0;
    // When only changes are wanted, the thumbnail alone is repainted and the background, box, name
    // and separator stay as they are.
    const bool all = !changed_only();
    if (all) {
        DrawCellBackground(selected, r);
        DrawExpander(r, false, is_channel_visible(entry));
    }
    const int16_t t = thumb_size();
    const bool thumbnails = t > kThumbnailsShownAbove && c->thumbnails != nullptr;
    if (thumbnails)
        DrawThumbnailCell(entry_thumbnail(c, entry, t), t,
                          Point{static_cast<int16_t>(r.top + 3), static_cast<int16_t>(r.left + kThumbnailLeft)},
                          port);
    if (!all) return 1;
    unsigned char name[kNameLength + 2];
    row_name(entry, name);
    // The name starts 6 pixels after this width, counted from 18: at 54 with 30-pixel thumbnails,
    // at 26 without.
    const int16_t shown = thumbnails ? t : 2;
    const Rect text{r.top, static_cast<int16_t>(r.left + 18 + shown + 6), r.bottom, r.right};
    DrawCellText(name, selected, text);
    // The separator lies on the row's top edge, so row 0 needs none. The colour is set back to
    // black afterwards for later drawing.
    if (row != 0) {
        set_fore_color24(kRowSeparator);
        move_to(static_cast<int16_t>(r.right - 1), r.top);
        line_to(static_cast<int16_t>(r.left + 1), r.top);
        set_fore_color24(0);
    }
    return 1;
}

// Scrolls back if the new height would leave empty space below the last entry. With 36-pixel rows,
// 180 pixels show 5; with 8 entries and the top at 6, only 2 would show, so the top becomes 3. If
// all entries fit, it becomes 0.
void CMaskThumbList::SetVisibleHeight(int16_t pixels) {
    if (pixels == list_height_) return;
    list_height_ = pixels;
    canvas* c = current_canvas;
    const int16_t h = CellHeight();
    if (c != nullptr && h > 0) {
        const int16_t visible = static_cast<int16_t>(pixels / h);
        const int16_t count = ItemCount();
        if (count - c->mask_list_top < visible) c->mask_list_top = static_cast<int16_t>(std::max(0, count - visible));
    }
    redraw_element(kElementMaskList, false);
}

// Returns 0 for a click outside the list, without a document, or with the context modifier alone
// on an entry; otherwise 1, even below the last entry.
int16_t CMaskThumbList::Click(GrafPtr port, const Rect& list, Point point, uint32_t, uint16_t modifiers) {
    canvas* c = current_canvas;
    if (c == nullptr || !point_in(inner(list), point)) return 0;
    saved_port keep;
    if (port) set_port(port);
    sync_channel_list();
    const int16_t h = CellHeight();
    // With the top at row 2, 36-pixel rows and a click 80 pixels down, 80 / 36 gives 2, so row 4
    // is hit.
    const auto row = static_cast<int16_t>(c->mask_list_top + (point.v - list.top) / h);
    channel_entry* entry = get_channel_entry_at(c, row);
    if (row <= kLastListedRow && entry != nullptr) {
        if ((modifiers & kContextPress) && !(modifiers & kOtherModifiers)) {
            // The list's menu for the entry; nothing else of the click happens.
            if (list_context_menu_holder* holder = new_list_context_menu_holder()) {
                event_record e{};
                e.kind = mouse_down_event;
                e.where = point;
                e.modifiers = modifiers;
                popup_list_context_menu(holder, &e, kMaskListKind, true);
                dispose_list_context_menu_holder(holder);
            }
            return 0;
        }
        const Rect row_rect = RowRect(row, Point{list.top, list.left}, Point{list.bottom, list.right});
        const bool in_box = point_in(VisibilityBox(row_rect), point);
        // The choice comes before Draw so that the repaint shows the new state.
        choose_channel(entry, in_box);
        Draw(port, list);
        // IsDoubleClick is tested first, so it also sees clicks in the box, which never open the
        // dialog.
        if (IsDoubleClick(point, row) && !in_box &&
            (entry->kind == channel_canvas_mask || entry->kind == channel_layer_own_mask) && entry->mask != nullptr) {
            if (run_mask_attributes_dialog(entry->name, entry->mask)) {
                // The dialog works on the entry's name, so it is copied to the mask before the
                // change is recorded.
                copy_pstring(entry->mask->name, entry->name, sizeof entry->mask->name);
                record_mask_attributes(entry);
            }
            redraw_element(kElementMaskList, false);
        }
        invalidate_document_window(c);
    }
    update_last_effect_items();
    return 1;
}

// Leaves name untouched when it returns false.
bool CMaskThumbList::GetRowName(const Rect& list, Point point, unsigned char* name) {
    canvas* c = current_canvas;
    if (name == nullptr || c == nullptr || !point_in(inner(list), point)) return false;
    const auto row = static_cast<int16_t>(c->mask_list_top + (point.v - list.top) / CellHeight());
    const channel_entry* entry = get_channel_entry_at(c, row);
    if (entry == nullptr) return false;
    row_name(entry, name);
    return true;
}

// Counts whole rows only; a partly visible one is left out.
int16_t mask_list_visible_rows() {
    const int16_t h = g_list.CellHeight();
    return h > 0 && g_list.list_height() > 0 ? static_cast<int16_t>(g_list.list_height() / h) : 0;
}

int16_t scroll_mask_list_by_part(int16_t part) {
    canvas* c = current_canvas;
    if (c == nullptr) return 0;
    const int16_t count = count_channel_entries(c);
    // A page keeps one row of the previous view, but is at most half the entries and at least 2
    // rows. With 8 visible rows and 10 entries, 7 is cut to 5.
    int16_t page = static_cast<int16_t>(mask_list_visible_rows() - 1);
    if (page >= count / 2) page = static_cast<int16_t>(count / 2);
    page = std::max<int16_t>(page, 2);
    int32_t step = 0;
    if (!row_scroll_step(part, page, &step)) return c->mask_list_top;
    set_mask_list_scroll(static_cast<int16_t>(c->mask_list_top + step));
    return c->mask_list_top;
}

// Limits the position to between 0 and the entry count, and redraws only when it changes.
void set_mask_list_scroll(int16_t value) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    const auto v = std::clamp<int16_t>(value, 0, count_channel_entries(c));
    if (v == c->mask_list_top) return;
    c->mask_list_top = v;
    redraw_element(kElementMaskList, false);
}
