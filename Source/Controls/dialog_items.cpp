/*
 * Draws, tracks and releases the pop-up menu items of dialogs, beside small helpers for boxes,
 * swatches and text widths. init_popup_item fills a caller's record and links it into a list
 * headed by the dialog window's user data; draw_popup_user_item finds it there when the item is to
 * be drawn. Clicks go to track_popup_item, which writes the choice through the caller's value
 * pointer. Native items take separate branches that keep a window layer control equal to that
 * value. Call clear_dialog_popups before the first init_popup_item and release_dialog_popups
 * before the dialog closes.
 */
#include "Controls/dialog_items.h"

#include <cstring>

#include "Controls/dialog_decor.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Tollix/tollix_string.h"

int16_t widest_label_width = 0;

namespace {

constexpr ResType kItemStyleType = 0x41534944; // 'ASID'

// The 'ASID' flags of a dialog item: an entry is 4 bytes after a 4-byte head whose second half counts
// them. A resource shorter than its head counts as missing; entries are read only as far as bytes are
// present.
bool asid_marks_native(int16_t dialog_id, int16_t item) {
    Handle h = get_resource(kItemStyleType, dialog_id);
    if (!h || !*h) return false;
    const int32_t size = get_handle_size(h);
    if (size < 4) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(*h);
    const int32_t count = (p[2] << 8) | p[3];
    // The size of the resource bounds the walk as well as its count: with 12 bytes there is room
    // for (12 - 4) / 4 = 2 entries, so a count of 5 still reads two. Item numbers are compared by
    // their low byte, and the first entry that matches decides.
    const int32_t present = (size - 4) / 4;
    for (int32_t k = 0; k < count && k < present; ++k)
        if (p[4 + 4 * k] == uint8_t(item)) return (p[7 + 4 * k] & 1) != 0;
    return false;
}

// Menu texts are stored in the program's character set; the display may use another.
void convert_text_to_display(StringPtr text) {
    if (QXIsJapanSystem()) return;
    // Bytes are replaced one for one, so the length byte stays right; a translation of 0 keeps the
    // old byte.
    for (int i = 1; i <= text[0]; ++i)
        if (uint8_t c = TQXString::TranslateCharacter(text[i], 0)) text[i] = c;
}

void invalidate_item(const popup_item* r) {
    saved_port keep;
    set_port(r->dialog);
    invalidate_window_rect(r->dialog, &r->item_rect);
}

bool is_native(const popup_item* r) {
    return (r->flags & kPopupNative) != 0;
}

// A record without a value pointer reads as 0, which matches no menu item because they count from
// 1.
int16_t current_value(const popup_item* r) {
    return r->value ? *r->value : 0;
}

// The cast is unchecked, so the user data of a dialog with popup items must hold nothing but this
// list.
popup_item* popup_list(WindowPtr dialog) {
    return static_cast<popup_item*>(get_window_user_data(dialog));
}

} // namespace

bool poll_event(uint16_t mask, event_record* event) {
    return get_next_event(mask, event);
}

bool query_dialog_item(WindowPtr dialog, int32_t item, int16_t* kind, Handle* handle, Rect* box) {
    return get_dialog_item(dialog, int16_t(item), kind, handle, box);
}

Rect dialog_item_box(WindowPtr dialog, int32_t item) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    query_dialog_item(dialog, item, &kind, &handle, &box);
    return box;
}

Handle dialog_item_handle(WindowPtr dialog, int32_t item) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    query_dialog_item(dialog, item, &kind, &handle, &box);
    return handle;
}

void draw_color_swatch(Rect box, uint32_t colour) {
    const uint32_t keep = get_fore_color24();
    set_fore_color24(0x000000);
    frame_rect(&box);
    inset_rect(&box, 1, 1);
    // The box was inset by one pixel so the fill leaves the black frame standing; the mask drops
    // the top byte, so 0xFF112233 paints as 0x112233.
    set_fore_color24(colour & 0xFFFFFF);
    paint_rect(&box);
    set_fore_color24(keep);
}

WindowPtr new_dialog(int32_t dialog_id, void* storage, WindowPtr behind) {
    return load_dialog(int16_t(dialog_id), storage, behind);
}

int16_t measure_text_in_font(ConstStringPtr text, int16_t font, int16_t size) {
    const int16_t old_font = get_text_font(), old_size = get_text_size();
    if (font == 3 && size == 9) {
        set_dialog_font();
    } else if (font == 4 && size == 9) {
        set_list_font();
    } else {
        text_font(font);
        set_text_size(size);
    }
    const int16_t width = get_pstring_width(text);
    text_font(old_font);
    set_text_size(old_size);
    return width;
}

int16_t measure_list_string(int16_t list_id, int16_t index, int16_t font, int16_t size) {
    Str255 text;
    get_indexed_pstring(text, list_id, index);
    const int16_t width = measure_text_in_font(text, font, size);
    if (width > widest_label_width) widest_label_width = width;
    return width;
}

void trim_leading_blanks(char* text) {
    if (!text) return;
    size_t blanks = 0;
    while (text[blanks] == ' ')
        ++blanks;
    // The ranges overlap, hence memmove; the + 1 carries the terminator along. Two blanks before
    // "ab" move three bytes, and a text of blanks alone becomes empty.
    if (blanks) std::memmove(text, text + blanks, std::strlen(text + blanks) + 1);
}

// Has to run before the first init_popup_item, which takes whatever the user data holds as the
// next record; called later, it would drop linked records without releasing their menus.
void clear_dialog_popups(WindowPtr dialog) {
    set_window_user_data(dialog, nullptr);
}

// ---- Popup items ---------------------------------------------------------------------------------------

void init_popup_item(popup_item* record, int16_t resource_file, WindowPtr dialog, int16_t dialog_id,
                     int16_t item, int16_t title_item, int16_t menu_id, MenuHandle menu, int16_t* value,
                     user_item_proc draw, bool mark_current, bool translate_texts) {
    if (!record) return;
    const int16_t saved_file = get_current_resource_file();
    // The 'ASID' lookup and load_menu below run with this file current; the caller's file is put
    // back at the end, so a new early return in between would have to restore it too.
    set_current_resource_file(resource_file);
    record->flags = 0;
    if (item != -1) {
        if (asid_marks_native(dialog_id, item)) record->flags |= kPopupNative;
        // Decides who frees the menu. Only a native item given both a menu and an id leaves it
        // with the caller; a menu passed with an id for an item drawn here belongs to the record,
        // and release_popup_item frees it.
        if ((record->flags & kPopupNative) && menu_id != -1 && menu) record->flags |= kPopupCallerMenu;
    }
    const bool caller_menu = (record->flags & kPopupCallerMenu) != 0;
    if (!caller_menu && !menu && menu_id != -1) menu = load_menu(menu_id);
    // A caller's menu is left out of the menu list unless its texts are translated; translation
    // rewrites the texts in the menu itself, so the caller sees them changed.
    if (menu && (!caller_menu || translate_texts)) {
        if (translate_texts)
            for (int16_t i = count_menu_items(menu); i >= 1; --i) {
                Str255 text;
                get_menu_item_text(menu, i, text);
                convert_text_to_display(text);
                set_menu_item_text(menu, i, text);
            }
        insert_menu(menu, kHierarchicalMenu);
    }
    record->item = item;
    record->title_item = title_item;
    record->enabled = 1;
    record->menu_id = menu_id;
    record->value = value;
    record->menu = menu;
    record->dialog = dialog;
    if (item == -1) {
        record->next = nullptr;
    } else {
        // New records go to the front, and the list holds the caller's own storage, so a record
        // must stay in place until the popups are released. Initialising the head record again
        // would make next point to itself and the list walks would not end. Records with item -1
        // are not linked and need their own release_popup_item.
        record->next = popup_list(dialog);
        set_window_user_data(dialog, record);
        int16_t kind = 0;
        Handle handle = nullptr;
        query_dialog_item(dialog, item, &kind, &handle, &record->item_rect);
        // The item keeps its kind and box; the drawing procedure goes in only for items drawn
        // here, with draw_popup_user_item as the default.
        if (!is_native(record))
            set_dialog_item(dialog, item, kind, draw ? draw : draw_popup_user_item, &record->item_rect);
    }
    if (title_item != -1) {
        int16_t kind = 0;
        Handle handle = nullptr;
        query_dialog_item(dialog, title_item, &kind, &handle, &record->title_rect);
    }
    if (is_native(record))
        set_dialog_popup(dialog, item, menu, current_value(record));
    else if (mark_current)
        update_popup_item(record, false);
    set_current_resource_file(saved_file);
}

void draw_popup_item(popup_item* r) {
    if (!r || !r->dialog) return;
    if (is_native(r)) {
        // The control is touched only when its value differs from the caller's.
        if (get_dialog_popup_value(r->dialog, r->item) != current_value(r))
            set_dialog_popup_value(r->dialog, r->item, current_value(r));
        return;
    }
    saved_port keep;
    set_port(r->dialog);
    text_font(system_font);
    set_text_size(12);
    const Rect& item = r->item_rect;
    // One row and column are left free at the bottom and right for the shadow lines. An item from
    // 0,0 to 20 high and 100 wide gets a box ending at 19 and 99, and the shadow runs along row 19
    // from column 3 and up column 99 to row 3.
    const Rect box{item.top, item.left, int16_t(item.bottom - 1), int16_t(item.right - 1)};
    erase_rect(&box);
    pen_normal();
    pen_pattern_grey(!r->enabled);
    frame_rect(&box);
    move_to(int16_t(item.left + 3), int16_t(item.bottom - 1));
    line_to(int16_t(item.right - 1), int16_t(item.bottom - 1));
    line_to(int16_t(item.right - 1), int16_t(item.top + 3));
    pen_normal();
    const int16_t width = int16_t(item.right - item.left), height = int16_t(item.bottom - item.top);
    // Disabled and nearly square items show no text: at height 20 a width of 25 stops here, while
    // 26 goes on.
    if (!r->enabled || height >= width - 5) return;
    Str255 text;
    get_menu_item_text(r->menu, current_value(r), text);
    int16_t baseline = int16_t(item.bottom - 6);
    if (height <= 15) {
        set_dialog_font();
        baseline = int16_t(item.bottom - 4);
    }
    const int16_t text_width = get_pstring_width(text);
    if (text_width < width - 8) {
        // Centred between the edges: left 10, right 110 and a text 40 wide start at (10 + 110 -
        // 40) / 2 = 40.
        move_to(int16_t((item.left + item.right - text_width) / 2), baseline);
    } else {
        truncate_pstring_to_width(text, int16_t(width - 8));
        move_to(int16_t(item.left + 5), baseline);
    }
    draw_string(text);
    if (height < 16) {
        text_font(system_font);
        set_text_size(12);
    }
}

bool track_popup_item(popup_item* r) {
    if (!r || !r->enabled) return false;
    if (is_native(r)) {
        // The control already holds the new choice, so it is compared with the caller's value. A
        // disabled menu item is refused by setting the control back.
        const int16_t chosen = get_dialog_popup_value(r->dialog, r->item);
        if (!is_menu_item_enabled(r->menu, chosen)) {
            set_dialog_popup_value(r->dialog, r->item, current_value(r));
            return false;
        }
        if (chosen == current_value(r)) return false;
        if (r->value) *r->value = chosen;
        return true;
    }
    saved_port keep;
    set_port(r->dialog);
    const Rect& item = r->item_rect;
    const int16_t width = int16_t(item.right - item.left), height = int16_t(item.bottom - item.top);
    // A wide pop-up button opens its menu over itself; a small square one opens it to its right.
    const bool wide = 3 * height / 2 < width;
    Point at = wide ? Point{item.top, item.left} : Point{item.top, int16_t(item.right + 1)};
    local_to_global(&at);
    const bool has_title = r->title_item != -1;
    // Inverting twice restores the title, so both calls must stay paired around the tracking.
    if (has_title) invert_rect(&r->title_rect);
    const int16_t old_value = current_value(r);
    // The low 16 bits carry the item number; 0 means that nothing was chosen and leaves the value
    // alone.
    const int16_t chosen = int16_t(track_popup_menu(r->menu, at.v, at.h, old_value) & 0xFFFF);
    bool changed = false;
    if (chosen != 0 && chosen != old_value) {
        if (wide) {
            check_menu_item(r->menu, old_value, 0);
            check_menu_item(r->menu, chosen, 1);
        }
        if (r->value) *r->value = chosen;
        invalidate_item(r);
        changed = true;
    }
    if (has_title) invert_rect(&r->title_rect);
    return changed;
}

void update_popup_item(popup_item* r, bool redraw) {
    if (!r) return;
    // For a native item this brings the control to the caller's value, whatever redraw says.
    if (is_native(r)) {
        draw_popup_item(r);
        return;
    }
    const int16_t n = count_menu_items(r->menu);
    // Each item is set or cleared, so marks left by an earlier value vanish; a value outside 1 to
    // n leaves the menu without a mark.
    for (int16_t i = 1; i <= n; ++i)
        check_menu_item(r->menu, i, i == current_value(r) ? 1 : 0);
    if (redraw && r->dialog) invalidate_item(r);
}

void redraw_popup_item(popup_item* r) {
    if (!r || !r->dialog) return;
    if (is_native(r)) {
        if (r->flags & kPopupCallerMenu) set_dialog_popup(r->dialog, r->item, r->menu, current_value(r));
        return;
    }
    invalidate_item(r);
}

void set_popup_menu(popup_item* r, int16_t menu_id, MenuHandle menu) {
    // A native item whose menu belongs to the record keeps that menu. For an item drawn here the
    // old handle is overwritten without being freed, and release_popup_item will later free the
    // new one, so the caller must look after the old menu. Check marks are not updated;
    // update_popup_item does that.
    if (!r || (is_native(r) && !(r->flags & kPopupCallerMenu)) || menu_id == -1 || !menu) return;
    r->menu_id = menu_id;
    r->menu = menu;
    if (is_native(r))
        set_dialog_popup(r->dialog, r->item, menu, current_value(r));
    else if (r->dialog)
        invalidate_item(r);
}

void enable_popup_item(popup_item* r) {
    if (!r || r->enabled) return;
    if (is_native(r)) set_dialog_item_enabled(r->dialog, r->item, true);
    r->enabled = 1;
    if (r->dialog) invalidate_item(r);
}

void disable_popup_item(popup_item* r) {
    if (!r || !r->enabled) return;
    if (is_native(r)) set_dialog_item_enabled(r->dialog, r->item, false);
    r->enabled = 0;
    if (r->dialog) invalidate_item(r);
}

int16_t release_popup_item(popup_item* r) {
    if (!r) return 0;
    // An id of -1 doubles as the released mark, which keeps a second call from freeing the menu
    // twice. A record set up with id -1 also ends here, so a menu given to it is not freed.
    if (r->menu_id == -1) return -1;
    if (r->flags & kPopupCallerMenu) return 0;
    // The layer's menus are its own records built from their resources, never resource handles: each is
    // taken out of the menu list and freed, after a native control has let go of it.
    if (is_native(r) && r->dialog) set_dialog_popup(r->dialog, r->item, nullptr, 0);
    free_menu(r->menu);
    r->menu = nullptr;
    r->menu_id = -1;
    return 0;
}

void release_dialog_popups(WindowPtr dialog) {
    if (!dialog) return;
    // Releasing leaves next intact, so the walk can go on from the same record. The records
    // themselves are not freed, as they are the caller's storage.
    for (popup_item* r = popup_list(dialog); r && r->dialog == dialog; r = r->next)
        release_popup_item(r);
    set_window_user_data(dialog, nullptr);
}

void draw_popup_user_item(WindowPtr dialog, int16_t item) {
    for (popup_item* r = popup_list(dialog); r; r = r->next)
        if (r->dialog == dialog && r->item == item) {
            draw_popup_item(r);
            return;
        }
}
