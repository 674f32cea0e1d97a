/*
 * Places dialogs on the monitor in use, supplies the fonts and sizes of dialogs and lists,
 * switches the keyboard script and handles dialog events and drawing. The font settings come from
 * a string list resource, are read on first use and stay in file-level values until
 * forget_dialog_fonts clears them. dialog_select applies one event to a dialog's items and its
 * single text field. show_centered_dialog opens through open_dialog_at, and confirm_in_dialog runs
 * a whole question on top of that.
 */
#include "Controls/dialog_utilities.h"

#include <algorithm>
#include <cstring>

#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_values.h"
#include "Controls/monitor_manager.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr ResType kStringListType = 0x53545223;     // 'STR#'
constexpr ResType kListDefinitionType = 0x4C444546; // 'LDEF'
constexpr int16_t kDefaultDialogFont = 3;
constexpr int16_t kDefaultListFont = 4;
constexpr int16_t kDefaultSize = 9;

struct font_setting {
    int16_t font = -1, size = -1; // -1: not read yet
};
// Font and size are read as a pair: -1 in either makes the next use read both again.
font_setting g_dialog_font, g_list_font;
int16_t g_small_label = -1, g_large_label = -1;

// Null until load_standard_dialog_filter runs; until then filter_dialog_key_event turns down every
// key.
modal_filter_proc g_standard_filter = nullptr;

struct named_font {
    const char* name;
    int16_t number;
};
const named_font k_font_names[] = {{"applFont", 1}, {"systemFont", 0}, {"geneva", 3}, {"monaco", 4},
                                   {"times", 20},   {"helvetica", 21}, {"symbol", 23}};

// The font of a name in the table (exact letter case); fallback for a name outside it.
int16_t font_of_name(ConstStringPtr name, int16_t fallback) {
    // The lengths are compared first, so memcmp stays within both texts and a mere prefix does not
    // match.
    for (const named_font& f : k_font_names)
        if (std::strlen(f.name) == name[0] && std::memcmp(f.name, name + 1, name[0]) == 0) return f.number;
    return fallback;
}

// The fallback list is chosen without checking that it exists; if it is missing too, the settings
// read as empty and the built-in defaults apply.
int16_t settings_list() {
    return get_resource(kStringListType, kDialogFontList) ? kDialogFontList : kDialogFontFallbackList;
}

// Entry index of the settings list; an empty text when the list or the entry is missing.
void setting(int16_t index, Str255 out) {
    get_indexed_pstring(out, settings_list(), index);
}

int16_t size_setting(int16_t index, int16_t fallback) {
    Str255 text;
    setting(index, text);
    // Four digits at most keep the value within int16_t. An empty, zero or malformed entry gives
    // the fallback: "12" reads as 12, but "0" and "12pt" do not count.
    const int32_t n = text[0] ? whole_number_in_field(text, 4) : -1;
    return n > 0 ? int16_t(n) : fallback;
}

void read_dialog_font() {
    if (g_dialog_font.font != -1 && g_dialog_font.size != -1) return;
    // A Japanese system has its own entries for the dialog font and size, 4 and 5 instead of 1 and
    // 2.
    const bool japanese = QXIsJapanSystem();
    Str255 name;
    setting(japanese ? 4 : 1, name);
    g_dialog_font.font = name[0] ? font_of_name(name, kDefaultDialogFont) : kDefaultDialogFont;
    g_dialog_font.size = size_setting(japanese ? 5 : 2, kDefaultSize);
}

void read_list_font() {
    if (g_list_font.font != -1 && g_list_font.size != -1) return;
    Str255 name;
    setting(10, name);
    int16_t font = kDefaultListFont;
    // The installed fonts are asked first and the built-in table only when they do not know the
    // name. The dialog font, in contrast, goes by the table alone.
    if (name[0] && !get_font_number(name, &font)) font = font_of_name(name, kDefaultListFont);
    g_list_font.font = font;
    g_list_font.size = size_setting(11, kDefaultSize);
}

const Rect* monitor_in_use() {
    return MonitorManager::Instance().GetCurrentMonitorRect();
}

Rect content_bounds(WindowPtr w) {
    Rect r{};
    get_window_bounds(w, window_bounds_content, &r);
    return r;
}

// A COLORREF keeps red in its low byte, while the drawing layer's colours keep it in the high one,
// so red and blue change places: 0x112233 becomes 0x332211.
uint32_t rgb_of_colorref(DWORD c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Hiding an item parks its box at hidden_item_left or beyond, so the left edge alone tells whether
// it is shown.
bool is_shown(const dialog_item_entry& e) {
    return e.box.left <= hidden_item_left - 1;
}

} // namespace

// ---- Placement -----------------------------------------------------------------------------------------

WindowPtr open_dialog_at(int16_t dialog_id, void* storage, WindowPtr behind, int16_t percent) {
    WindowPtr dialog = load_dialog(dialog_id, storage, behind);
    if (!dialog) return nullptr;
    const Rect content = content_bounds(dialog);
    if (const Rect* m = monitor_in_use()) {
        const int width = content.right - content.left, height = content.bottom - content.top;
        const int h = m->left + (m->right - m->left - width) / 2;
        // percent is the share of the free height that goes above the dialog: on a monitor 1000
        // high, a dialog of 400 leaves 600, so 50 puts it 300 down and 25 puts it 150 down. Adding
        // the monitor's own top and left keeps this right for a monitor that does not start at 0.
        const int v = m->top + (m->bottom - m->top - height) * percent / 100;
        move_window(dialog, int16_t(h), int16_t(v), true);
    } else {
        // With no monitor known, the dialog keeps the position it was loaded with and only comes
        // to the front.
        bring_window_to_front(dialog);
    }
    return dialog;
}

WindowPtr open_centered_dialog(int16_t dialog_id, void* storage, WindowPtr behind) {
    return open_dialog_at(dialog_id, storage, behind, 50);
}

WindowPtr show_centered_dialog(int16_t dialog_id, void* storage, WindowPtr behind) {
    WindowPtr dialog = open_centered_dialog(dialog_id, storage, behind);
    if (!dialog) return nullptr;
    show_modal_dialog(dialog);
    return dialog;
}

void center_window_on_monitor(WindowPtr window) {
    const Rect* m = monitor_in_use();
    if (!window || !m) return;
    const Rect content = content_bounds(window);
    const int h = m->left + (m->right - m->left - (content.right - content.left)) / 2;
    const int v = m->top + (m->bottom - m->top - (content.bottom - content.top)) / 2;
    move_window(window, int16_t(h), int16_t(v), true);
}

void move_window_clamped(WindowPtr window, int16_t h, int16_t v) {
    if (!window) return;
    const Rect content = content_bounds(window);
    const int width = content.right - content.left, height = content.bottom - content.top;
    const int screen_right = GetSystemMetrics(SM_CXSCREEN), screen_bottom = GetSystemMetrics(SM_CYSCREEN);
    // The right and bottom limits come first, so the left and top limits win for a window larger
    // than the screen. On a screen 1920 wide, a window of 400 asked to 1700 lands at 1520; one of
    // 2000 gives -80 and is then raised to 0.
    int x = std::min<int>(h, screen_right - width), y = std::min<int>(v, screen_bottom - height);
    x = std::max(x, 0);
    // The top limit is the height of a menu bar rather than 0, so the window's content does not
    // slide under the menus.
    y = std::max(y, GetSystemMetrics(SM_CYMENU));
    move_window(window, int16_t(x), int16_t(y), true);
}

void get_window_screen_position(WindowPtr window, int16_t* h, int16_t* v) {
    const Rect content = window ? content_bounds(window) : Rect{};
    if (h) *h = content.left;
    if (v) *v = content.top;
}

// ---- Fonts and keyboard --------------------------------------------------------------------------------

void set_dialog_font() {
    read_dialog_font();
    text_font(g_dialog_font.font);
    set_text_size(g_dialog_font.size);
}

void set_list_font() {
    read_list_font();
    text_font(g_list_font.font);
    set_text_size(g_list_font.size);
}

int16_t get_dialog_font_number() {
    read_dialog_font();
    return g_dialog_font.font;
}

int16_t get_dialog_font_size() {
    read_dialog_font();
    return g_dialog_font.size;
}

int16_t get_list_font_number() {
    read_list_font();
    return g_list_font.font;
}

int16_t get_list_font_size() {
    read_list_font();
    return g_list_font.size;
}

void get_label_font_sizes(int16_t* small_size, int16_t* large_size) {
    if (g_small_label == -1) g_small_label = size_setting(12, 8);
    if (g_large_label == -1) g_large_label = size_setting(13, 10);
    if (small_size) *small_size = g_small_label;
    if (large_size) *large_size = g_large_label;
}

void forget_dialog_fonts() {
    g_dialog_font = font_setting{};
    g_list_font = font_setting{};
    g_small_label = g_large_label = -1;
}

// False means the script was already 0 and *saved was not written, so restore_keyboard_mode
// belongs only after a true answer.
bool reset_keyboard_mode(int16_t* saved) {
    const int16_t script = int16_t(get_script_setting(keyboard_script_selector));
    if (script == 0) return false;
    if (saved) *saved = script;
    set_keyboard_script(0);
    return true;
}

void restore_keyboard_mode(int16_t saved) {
    const int16_t script = int16_t(get_script_setting(keyboard_script_selector));
    // Puts the saved script back only while the script is still 0; one chosen in the meantime is
    // kept.
    if (script == saved || script != 0) return;
    set_keyboard_script(saved);
}

// ---- Events --------------------------------------------------------------------------------------------

void load_standard_dialog_filter() {
    g_standard_filter = get_standard_dialog_filter();
}

bool filter_dialog_key_event(WindowPtr dialog, event_record* event, int16_t* item) {
    if (!event || event->kind != key_down_event || !g_standard_filter) return false;
    return g_standard_filter(dialog, event, item);
}

// True means an item was hit, with its number in *item. Numbers count from 1 while the list and
// the edit index count from 0, hence each + 1. Updates, activation and idle time are dealt with
// here as well but answer false, so the caller's loop goes on.
bool dialog_select(event_record* event, WindowPtr dialog, int16_t* item) {
    if (item) *item = 0;
    int16_t count = 0;
    dialog_item_entry* items = get_dialog_item_list(dialog, &count);
    dialog_text_field* field = get_dialog_text_field(dialog);
    if (!event || !field) return false;
    const int16_t current = get_dialog_edit_index(dialog);
    saved_port keep;
    set_port(dialog);
    switch (event->kind) {
    case mouse_down_event: {
        Point local = event->where;
        global_to_local(&local);
        for (int16_t i = 0; i < count; ++i) {
            dialog_item_entry& e = items[i];
            if (!rect_contains(e.box, local)) continue;
            // A disabled item swallows the click: the search ends here, and an item later in the
            // list that overlaps it does not get the press.
            if (e.type & item_disabled) return false;
            const int kind = e.type & 0x7F;
            if (kind >= control_item && kind <= popup_control_item) {
                ControlHandle c = dialog_item_control(dialog, int16_t(i + 1));
                // A control counts as hit only when tracking ends with the button released inside
                // it; an inactive one is not tracked at all.
                if (get_control_highlight(c) == control_inactive || !track_control(c, local, nullptr))
                    return false;
            } else if (kind == edit_text_item) {
                // Deactivated while it still points at the old item, so the selection is taken off
                // there before the field moves.
                text_field_deactivate(field);
                if (i != current) {
                    // The field edits its item's own text, so the current item already holds what was
                    // typed; the field moves to the new item.
                    text_field_point_at(field, e.handle, &e.box);
                    set_dialog_edit_index(dialog, i);
                }
                text_field_activate(field);
                text_field_click(field, local, (event->modifiers & shift_key) != 0);
            }
            if (item) *item = int16_t(i + 1);
            return true;
        }
        return false;
    }
    case key_down_event:
    case auto_key_event: {
        // Without a current edit item there is nowhere for a key to go.
        if (current < 0) return false;
        const uint8_t ch = uint8_t(event->message & 0xFF);
        if (ch == '\t') {
            // The next enabled, shown edit text item after the current one, wrapping once to the start,
            // where the current item itself may be found again.
            for (int16_t step = 1; step <= count; ++step) {
                // With 5 items and current 3, the order tried is 4, 0, 1, 2 and finally 3 itself.
                const int16_t i = int16_t((current + step) % count);
                const dialog_item_entry& e = items[i];
                if ((e.type & 0x7F) != edit_text_item || (e.type & item_disabled) || !is_shown(e)) continue;
                select_item_text(dialog, int16_t(i + 1), 0, 0x7FFF);
                break;
            }
        } else {
            text_field_key(field, ch, event->modifiers);
        }
        // The index is asked for again because Tab may have moved the field since current was
        // read.
        if (item) *item = int16_t(get_dialog_edit_index(dialog) + 1);
        return true;
    }
    case update_event:
        // The begin and end calls limit drawing to the part that needs it and mark it as done;
        // without them the same update would keep coming back.
        begin_window_update(dialog);
        draw_dialog(dialog);
        end_window_update(dialog);
        return false;
    case activate_event:
        if (current >= 0) {
            // One event kind covers both directions, and this flag tells activation from
            // deactivation.
            if (event->modifiers & active_flag)
                text_field_activate(field);
            else
                text_field_deactivate(field);
        }
        return false;
    default:
        // Null events arrive here and give the field the time it needs to blink its caret.
        if (current >= 0) text_field_idle(field);
        return false;
    }
}

Handle make_list_definition(int16_t resource_id, list_definition_proc procedure) {
    Handle ldef = get_resource(kListDefinitionType, resource_id);
    if (!ldef) return nullptr;
    // Room is made before the procedure is registered, so a failure here registers nothing.
    if (get_handle_size(ldef) < list_definition_size && !set_handle_size(ldef, list_definition_size))
        return nullptr;
    const uint16_t tag = list_definition_tag;
    // The resource holds a 32-bit reference instead of the procedure's address: the tag fills
    // bytes 0 and 1, the reference bytes 2 to 5. It is copied with memcpy because offset 2 is not
    // aligned for a uint32_t.
    const uint32_t reference = register_list_definition(procedure);
    std::memcpy(*ldef, &tag, sizeof tag);
    std::memcpy(*ldef + 2, &reference, sizeof reference);
    // The handle is returned locked, so the definition stays at one address while a list uses it.
    lock_handle(ldef);
    return ldef;
}

void draw_group_box(WindowPtr dialog, const Rect* r, int16_t item, bool with_title) {
    if (!dialog || !r) return;
    saved_port keep;
    set_port(dialog);
    const Rect area{int16_t(r->top - 12), r->left, r->bottom, r->right};
    erase_rect(&area);
    const uint32_t fore = get_fore_color24();
    // Two frames one pixel apart, the dark one up and to the left of the light one, look like a
    // groove. The light frame is drawn second and wins where they cross.
    Rect shadow{int16_t(r->top - 1), r->left, int16_t(r->bottom - 1), r->right};
    set_fore_color24(rgb_of_colorref(GetSysColor(COLOR_BTNSHADOW)));
    frame_rect(&shadow);
    Rect light{r->top, int16_t(r->left + 1), r->bottom, int16_t(r->right + 1)};
    set_fore_color24(rgb_of_colorref(GetSysColor(COLOR_BTNHIGHLIGHT)));
    frame_rect(&light);
    if (with_title) {
        int16_t kind = 0;
        Handle handle = nullptr;
        Rect box{};
        Str255 title{};
        // The title is the text of the item after the box; if there is none, title stays empty and
        // the gap is just 4 pixels wide.
        if (get_dialog_item(dialog, int16_t(item + 1), &kind, &handle, &box)) get_item_text(handle, title);
        const Rect gap{int16_t(r->top - 12), r->left, r->bottom,
                       int16_t(r->left + get_pstring_width(title) + 4)};
        erase_rect(&gap);
        set_fore_color24(0x000000);
        move_to(r->left, r->bottom);
        draw_string(title);
    }
    set_fore_color24(fore);
}

bool confirm_in_dialog(int16_t dialog_id) {
    WindowPtr d = show_centered_dialog(dialog_id, nullptr, window_in_front());
    // A dialog that cannot be opened counts as a yes, so the caller goes on as if item 1 had been
    // chosen.
    if (d == nullptr) return true;
    int16_t item = 0;
    // Item 0: the dialog went without an answer, as a cancel.
    do
        item = wait_dialog_item(d);
    while (item != 1 && item != 2 && item != 0);
    close_dialog(d);
    return item == 1;
}
