/*
 * Keeps a record for each dialog window: its items, the index of the edit text being edited, and
 * one text field shared by all its edit texts. The record is built from big-endian resource data
 * and found again by window, so calls for other windows have no dialog to act on. dialog_of_event
 * picks the dialog an event belongs to, handle_dialog_event turns it into an item hit, and
 * run_modal_dialog loops over that behind a filter. The field borrows the current item's text
 * handle, so index, handle, box and secret flag have to move together. Item numbers start at 1 for
 * callers and at 0 inside.
 */
#include "Platform/DAR32_14/dar_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"
#include "Platform/Display/display.h"

namespace {

constexpr ResType kTemplateType = 0x444C4F47; // 'DLOG'
constexpr ResType kItemListType = 0x4449544C; // 'DITL'
constexpr int16_t kMaxText = 255;
constexpr uint32_t kCaretTicks = 32;

// The items own their handles and controls; field only borrows the text of the item it edits.
// edit_index counts from 0 and is -1 when nothing is edited.
struct dialog_record {
    WindowPtr window = nullptr;
    int16_t id = 0;
    std::vector<dialog_item_entry> items;
    dialog_text_field field;
    int16_t edit_index = -1;
};

// Allocated once and never destroyed, so the list stays usable while other static objects are torn
// down at exit.
std::vector<dialog_record*>& dialogs() {
    static auto* list = new std::vector<dialog_record*>;
    return *list;
}

dialog_record* record_of(WindowPtr w) {
    if (!w) return nullptr;
    for (dialog_record* d : dialogs())
        if (d->window == w) return d;
    return nullptr;
}

// Null for a window that is no dialog and for numbers outside 1 to the item count. The pointer
// stays good until the dialog is freed, because the vector does not grow after read_items.
dialog_item_entry* entry_of(WindowPtr dialog, int16_t item) {
    dialog_record* d = record_of(dialog);
    if (!d || item < 1 || item > int16_t(d->items.size())) return nullptr;
    return &d->items[size_t(item - 1)];
}

// The disabled flag lies outside these seven bits, so a disabled edit text still compares equal to
// edit_text_item.
int kind_of(const dialog_item_entry& e) {
    return e.type & 0x7F;
}
bool is_control_kind(int kind) {
    return kind >= control_item && kind <= popup_control_item;
}
// One handle field serves two purposes: for the control kinds it is really a ControlHandle,
// otherwise a memory handle. Going through this test keeps one from being used as the other.
ControlHandle control_of(const dialog_item_entry& e) {
    return is_control_kind(kind_of(e)) ? reinterpret_cast<ControlHandle>(e.handle) : nullptr;
}
// There is no hidden flag: hiding moves the box far to the right, and its left edge tells the
// state.
bool is_shown(const dialog_item_entry& e) {
    return e.box.left < hidden_item_left;
}
// Right and bottom edges are outside, so two boxes that touch never both claim a point.
bool contains(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Big-endian reads bounded by the data present.
struct reader {
    const uint8_t* p;
    size_t size, at = 0;
    bool ok = true;
    // Failure sticks: after one short read every later one gives zero or null and at no longer
    // moves. Callers can therefore read a whole group and test ok once. As at never passes size,
    // the subtraction cannot wrap.
    bool need(size_t n) {
        if (size - at < n) ok = false;
        return ok;
    }
    int32_t i16() {
        if (!need(2)) return 0;
        int16_t v = int16_t((p[at] << 8) | p[at + 1]);
        at += 2;
        return v;
    }
    int32_t i32() {
        if (!need(4)) return 0;
        uint32_t v =
            (uint32_t(p[at]) << 24) | (uint32_t(p[at + 1]) << 16) | (uint32_t(p[at + 2]) << 8) | p[at + 3];
        at += 4;
        return int32_t(v);
    }
    uint8_t u8() {
        if (!need(1)) return 0;
        return p[at++];
    }
    Rect rect() {
        Rect r;
        r.top = int16_t(i16());
        r.left = int16_t(i16());
        r.bottom = int16_t(i16());
        r.right = int16_t(i16());
        return r;
    }
    const uint8_t* bytes(size_t n) {
        if (!need(n)) return nullptr;
        const uint8_t* b = p + at;
        at += n;
        return b;
    }
};

// An empty text also asks for a handle, so that typing has a block to grow; read_items gives up
// when the result is null.
Handle text_handle(const uint8_t* bytes, size_t n) {
    Handle h = NewHandle(int32_t(n));
    if (h && n) std::memcpy(*h, bytes, n);
    return h;
}

// The item's kind decides how its handle is freed, so this has to run before the type is
// overwritten.
void free_item(dialog_item_entry& e) {
    if (ControlHandle c = control_of(e)) {
        dispose_control(c);
    } else {
        // A password's characters do not outlive its dialog in freed memory.
        if (e.secret && e.handle != nullptr && *e.handle != nullptr)
            explicit_bzero(*e.handle, size_t(get_handle_size(e.handle)));
        free_handle(e.handle);
    }
    e.handle = nullptr;
}

// Frees the items and the record but not the window, which the caller disposes of.
void free_record(dialog_record* d) {
    for (dialog_item_entry& e : d->items)
        free_item(e);
    delete d;
}

int16_t control_definition(int kind) {
    switch (kind) {
    case check_box_item:
        return check_box_definition;
    case radio_button_item:
        return radio_button_definition;
    case popup_control_item:
        return popup_menu_definition;
    default:
        return push_button_definition;
    }
}

// Makes the items of a 'DITL'; false when it is damaged or memory is short (what was made is freed).
bool read_items(dialog_record* d, Handle list) {
    reader r{reinterpret_cast<const uint8_t*>(*list), size_t(get_handle_size(list))};
    // The stored number is the count less one: 0 means one item, -1 an empty list.
    const int32_t count = r.i16() + 1;
    if (!r.ok || count < 0) return false;
    for (int32_t i = 0; i < count; ++i) {
        // The first four bytes of an entry are a placeholder and are passed over.
        r.i32();
        dialog_item_entry e;
        e.box = r.rect();
        e.type = r.u8();
        e.data_length = r.u8();
        const uint8_t* data = r.bytes(e.data_length);
        // One test covers the whole entry, before any of the values read is used.
        if (!r.ok) return false;
        // Data of odd length is followed by a padding byte. When it is missing after the last item
        // nothing fails, as ok is tested only while another entry is being read.
        if (e.data_length & 1) r.u8();
        const int kind = kind_of(e);
        if (is_control_kind(kind)) {
            Str255 title{};
            int16_t menu_id = 0;
            if (kind == popup_control_item) {
                // A pop-up's data holds a menu id instead of a title: bytes 0x00 0x80 give 128.
                if (e.data_length >= 2) menu_id = int16_t((data[0] << 8) | data[1]);
            } else {
                title[0] = e.data_length;
                std::memcpy(title + 1, data, e.data_length);
            }
            ControlHandle c =
                new_control(d->window, &e.box, title, true, 0, 0, 1, control_definition(kind), 0);
            if (!c) return false;
            if (kind == popup_control_item) {
                // A menu already installed is shared and stays with its owner; only one loaded
                // here is marked as the control's own.
                c->menu = menu_id ? get_menu_by_id(menu_id) : nullptr;
                if (!c->menu && menu_id && (c->menu = load_menu(menu_id)) != nullptr) {
                    insert_menu(c->menu, kHierarchicalMenu);
                    c->owns_menu = true;
                }
                // Pop-up values are item numbers starting at 1, not the 0 to 1 range given to
                // new_control. The maximum is at least 1, so an empty menu still leaves a valid
                // range.
                c->minimum = 1;
                c->maximum = std::max<int16_t>(1, count_menu_items(c->menu));
                c->value = 1;
            } else if (kind == radio_button_item || kind == check_box_item) {
                c->maximum = 1;
            }
            if (e.type & item_disabled) c->highlight = control_inactive;
            e.handle = reinterpret_cast<Handle>(c);
        } else if (kind == static_text_item || kind == edit_text_item) {
            e.handle = text_handle(data, e.data_length);
            if (!e.handle) return false;
        }
        // Added only when complete: after a failure the list holds finished items alone, and the
        // caller's free_record can release them.
        d->items.push_back(e);
    }
    return true;
}

// The first edit text item that is shown, from the start.
int16_t first_edit_index(const dialog_record& d) {
    // A disabled edit text counts here, while next_edit_index passes over it.
    for (size_t i = 0; i < d.items.size(); ++i)
        if (kind_of(d.items[i]) == edit_text_item && is_shown(d.items[i])) return int16_t(i);
    return -1;
}

void make_current(dialog_record* d, int16_t index) {
    // Choosing the item already being edited changes nothing, so its selection and scroll survive.
    if (index == d->edit_index || index < 0 || index >= int16_t(d->items.size())) return;
    const bool was_active = d->field.active;
    // Deactivated while the field still points at the old item, so that item is redrawn without
    // caret or selection before the field moves on.
    text_field_deactivate(&d->field);
    d->edit_index = index;
    text_field_point_at(&d->field, d->items[size_t(index)].handle, &d->items[size_t(index)].box);
    // Set before the activation below, which may draw: a password would otherwise appear in plain
    // letters for a moment.
    d->field.secret = d->items[size_t(index)].secret;
    if (was_active || d->window == get_active_window()) text_field_activate(&d->field);
}

// ---- Text field ----------------------------------------------------------------------------------------

int16_t text_length(const dialog_text_field* f) {
    // Capped at 255, the most a length byte can state, so later casts to uint8_t keep their value.
    return f->text ? int16_t(std::min<int32_t>(get_handle_size(f->text), kMaxText)) : 0;
}

// A secret text's bullets: one a character, this far apart, whatever the character.
constexpr int16_t kBulletPitch = 8;
constexpr int16_t kBulletSize = 5;

// Width of the first n characters at the widget size.
int16_t prefix_width(const dialog_text_field* f, int16_t n) {
    if (!f->text || n <= 0) return 0;
    // A fixed pitch gives away the number of characters but not their shapes: five measure 40
    // pixels.
    if (f->secret) return int16_t(n * kBulletPitch);
    Str255 s;
    s[0] = uint8_t(n);
    // n must not exceed the text's length, or the copy would read past the block; callers pass
    // offsets already limited to it.
    std::memcpy(s + 1, *f->text, size_t(n));
    return dar_widgets::text_width(s);
}

// Keeps the caret inside the box by scrolling the text.
void scroll_to_caret(dialog_text_field* f) {
    // The caret is at selection_end, the end that moves. Two pixels are kept free on each side: in
    // a box 100 wide the room is 96, so a caret at 130 scrolls by 34. If it then goes back to 20,
    // the scroll becomes 20.
    const int16_t caret = prefix_width(f, f->selection_end);
    const int16_t room = int16_t(f->box.right - f->box.left - 4);
    if (caret - f->scroll > room) f->scroll = int16_t(caret - room);
    if (caret - f->scroll < 0) f->scroll = caret;
    if (f->scroll < 0) f->scroll = 0;
}

// Gives the gap between characters nearest to h, turning at the middle of each one. With bullets 8
// apart, 11 pixels into the text is past the middle of the first (4) but not of the second (12),
// so the offset is 1. Beyond the last middle it is the text's length.
int16_t offset_at(const dialog_text_field* f, int16_t h) {
    const int16_t x = int16_t(h - (f->box.left + 2) + f->scroll);
    const int16_t n = text_length(f);
    for (int16_t i = 0; i < n; ++i) {
        const int16_t left = prefix_width(f, i), right = prefix_width(f, int16_t(i + 1));
        if (x < (left + right) / 2) return i;
    }
    return n;
}

void redraw_field(dialog_text_field* f) {
    // A field without an owner never redraws on its own; its holder calls text_field_draw.
    if (f->owner && f->owner->visible) text_field_draw(f);
}

void replace_selection(dialog_text_field* f, const uint8_t* with, int16_t n) {
    const int16_t length = text_length(f);
    // The selection may run backwards after a shift extension, so its ends are ordered before use.
    const int16_t start = std::min(f->selection_start, f->selection_end);
    const int16_t end = std::max(f->selection_start, f->selection_end);
    // An insertion that would pass 255 characters is refused whole. A full text takes no further
    // letter, but with three selected 255 - 3 + 1 = 253 fits.
    if (length - (end - start) + n > kMaxText) return;
    // Edited in a copy, then written back through *f->text read again after the resize, because
    // resizing may move the block.
    std::vector<uint8_t> text(*f->text, *f->text + length);
    text.erase(text.begin() + start, text.begin() + end);
    text.insert(text.begin() + start, with, with + n);
    if (!set_handle_size(f->text, int32_t(text.size()))) return;
    if (!text.empty()) std::memcpy(*f->text, text.data(), text.size());
    f->selection_start = f->selection_end = f->anchor = int16_t(start + n);
}

// ---- Drawing -----------------------------------------------------------------------------------------

void draw_static_text(const dialog_item_entry& e) {
    // Words wrap at the box's right edge; a line break starts a new line.
    // The parameter texts stand in for ^0 to ^3.
    const std::string expanded =
        e.handle
            ? expand_param_texts(*e.handle, size_t(std::min<int32_t>(get_handle_size(e.handle), kMaxText)))
            : std::string();
    const int16_t n = int16_t(expanded.size());
    const char* text = expanded.data();
    const int16_t line_height = int16_t(dar_widgets::text_size + 3);
    int16_t v = int16_t(e.box.top + dar_widgets::text_size);
    const uint32_t colour = dar_widgets::text;
    int16_t at = 0;
    // Lines stop once a baseline lies more than two pixels below the box.
    while (at < n && v <= e.box.bottom + 2) {
        Str255 line{};
        int16_t last_break = -1, i = at;
        for (; i < n && text[i] != '\r' && text[i] != '\n'; ++i) {
            line[0] = uint8_t(i - at + 1);
            line[line[0]] = uint8_t(text[i]);
            // Breaks at the last space seen; a single word wider than the box has none and runs
            // over the edge.
            if (dar_widgets::text_width(line) > e.box.right - e.box.left && last_break > at) {
                i = last_break;
                break;
            }
            if (text[i] == ' ') last_break = i;
        }
        line[0] = uint8_t(i - at);
        std::memcpy(line + 1, text + at, size_t(line[0]));
        dar_widgets::draw_text(line, e.box.left, v, colour);
        // Steps over the space or line break that ended the line, so the next does not begin with
        // it: "Save the file" broken at offset 8 goes on at 9.
        at = int16_t(i + 1);
        v = int16_t(v + line_height);
    }
}

// The sunken frame of an edit text item lies three pixels outside its box; a disabled one shows the face.
void draw_edit_frame(const dialog_item_entry& e) {
    Rect frame = e.box;
    inset_rect(&frame, -3, -3);
    dar_widgets::fill(frame, (e.type & item_disabled) ? dar_widgets::face : dar_widgets::field);
    dar_widgets::draw_edge(frame, false);
}

void draw_edit_text(const dialog_item_entry& e) {
    draw_edit_frame(e);
    // An item not being edited is drawn through a temporary field without an owner, so it goes
    // into the current port and uses the same drawing code as the live one.
    dialog_text_field shown;
    shown.text = e.handle;
    shown.box = e.box;
    shown.disabled = (e.type & item_disabled) != 0;
    shown.secret = e.secret;
    text_field_draw(&shown);
}

void draw_item(WindowPtr dialog, dialog_record* d, int16_t index) {
    dialog_item_entry& e = d->items[size_t(index)];
    if (!is_shown(e)) return;
    switch (kind_of(e)) {
    case push_button_item:
    case check_box_item:
    case radio_button_item:
    case popup_control_item:
        draw_control(control_of(e));
        break;
    case static_text_item:
        draw_static_text(e);
        break;
    case edit_text_item:
        // The current item is drawn from the live field, which alone knows its scroll, selection
        // and caret.
        if (index == d->edit_index) {
            draw_edit_frame(e);
            text_field_draw(&d->field);
        } else {
            draw_edit_text(e);
        }
        break;
    case user_item:
        if (e.procedure) {
            e.procedure(dialog, int16_t(index + 1));
            // The procedure may have changed the port, and the items after it are drawn into the
            // dialog's.
            set_port(dialog);
        }
        break;
    default:
        break;
    }
}

// ---- Events ------------------------------------------------------------------------------------------

// The frontmost visible window that is not floating, when it is a dialog.
WindowPtr front_dialog() {
    // The search ends at the first such window: a dialog behind an ordinary window gets no keys.
    for (WindowPtr w = get_window_list(); w; w = w->next)
        if (w->visible && !is_floating_definition(w->definition)) return is_dialog_window(w) ? w : nullptr;
    return nullptr;
}

// Update and activate events name their window, presses count only in a window's content, and keys
// and idle time go to the front dialog. Anything else is no dialog's event.
WindowPtr dialog_of_event(const event_record* e) {
    switch (e->kind) {
    case update_event:
    case activate_event:
        return is_dialog_window(event_window(*e)) ? event_window(*e) : nullptr;
    case mouse_down_event: {
        WindowPtr w = nullptr;
        if (find_window(e->where, &w) == in_content && is_dialog_window(w)) return w;
        return nullptr;
    }
    case key_down_event:
    case auto_key_event:
    case null_event:
        return front_dialog();
    default:
        return nullptr;
    }
}

int16_t next_edit_index(const dialog_record& d) {
    const int16_t n = int16_t(d.items.size());
    for (int16_t step = 1; step <= n; ++step) {
        // Goes round the list from the item after the current one and tries that one last, so a
        // lone edit text finds itself. With 5 items and index 3 the order is 4, 0, 1, 2, 3; with
        // index -1 it starts at 0.
        const int16_t i = int16_t((d.edit_index + step + n) % n);
        const dialog_item_entry& e = d.items[size_t(i)];
        if (kind_of(e) == edit_text_item && !(e.type & item_disabled) && is_shown(e)) return i;
    }
    return -1;
}

// The flash of a push button hit by a key.
void flash_button(ControlHandle c) {
    set_control_highlight(c, uint8_t(in_button));
    set_control_highlight(c, control_active);
}

bool key_hits_button(WindowPtr dialog, int16_t item, int16_t* hit) {
    dialog_item_entry* e = entry_of(dialog, item);
    if (!e || kind_of(*e) != push_button_item || (e->type & item_disabled) || !is_shown(*e)) return false;
    ControlHandle c = control_of(*e);
    // Tested besides the item's own bit, because a program can set the control inactive directly
    // through its handle.
    if (!c || c->highlight == control_inactive) return false;
    flash_button(c);
    *hit = item;
    return true;
}

} // namespace

// ---- Dialogs -------------------------------------------------------------------------------------------

WindowPtr load_dialog(int16_t id, void* storage, WindowPtr behind) {
    (void)storage;
    Handle tmpl = get_resource(kTemplateType, id);
    if (!tmpl) return nullptr;
    reader r{reinterpret_cast<const uint8_t*>(*tmpl), size_t(get_handle_size(tmpl))};
    const Rect bounds = r.rect();
    r.i16(); // window definition: dialogs are the layer's movable dialog windows
    r.u8();  // visible: the program shows the dialog when it is ready
    const bool go_away = r.u8() != 0;
    const int32_t reference = r.i32();
    const int16_t items_id = int16_t(r.i16());
    Str255 title{};
    title[0] = r.u8();
    if (const uint8_t* t = r.bytes(title[0])) std::memcpy(title + 1, t, title[0]);
    // One test for all the reads above, thanks to the reader's sticky failure; an empty or
    // inverted rectangle is refused as well.
    if (!r.ok || bounds.bottom <= bounds.top || bounds.right <= bounds.left) return nullptr;
    Handle list = get_resource(kItemListType, items_id);
    if (!list) return nullptr;
    WindowPtr w = new_dialog_from_items(&bounds, title, list, behind, go_away, reference);
    if (w) record_of(w)->id = id;
    return w;
}

WindowPtr new_dialog_from_items(const Rect* bounds, ConstStringPtr title, Handle list, WindowPtr behind,
                                bool go_away, int32_t reference) {
    if (!bounds || !list || !*list) return nullptr;
    auto* d = new (std::nothrow) dialog_record;
    if (!d) return nullptr;
    // Made hidden and before the items, since their controls need the window as owner.
    d->window = new_window(bounds, title, false, movable_dialog_definition, behind, go_away,
                           reinterpret_cast<void*>(intptr_t(reference)));
    if (!d->window) {
        delete d;
        return nullptr;
    }
    d->window->kind = dialog_window_kind;
    d->field.owner = d->window;
    if (!read_items(d, list)) {
        // The record is not in dialogs() yet, so it is freed here. The window is copied out first
        // because free_record deletes d, and the controls go before their owner.
        WindowPtr w = d->window;
        free_record(d);
        dispose_window(w);
        return nullptr;
    }
    dialogs().push_back(d);
    const int16_t first = first_edit_index(*d);
    if (first >= 0) {
        d->edit_index = first;
        text_field_point_at(&d->field, d->items[size_t(first)].handle, &d->items[size_t(first)].box);
        d->field.secret = d->items[size_t(first)].secret;
        // The whole text starts out selected, so the first key typed replaces it. kMaxText is cut
        // down to the actual length.
        text_field_select(&d->field, 0, kMaxText);
    }
    return d->window;
}

void close_dialog(WindowPtr dialog) {
    if (!record_of(dialog)) return;
    // Only the window is disposed of here; the record is freed in forget_dialog_window.
    dispose_window(dialog);
}

void forget_dialog_window(WindowPtr w) {
    dialog_record* d = record_of(w);
    if (!d) return;
    auto& list = dialogs();
    // Taken off the list before it is freed, so record_of cannot return a record that is being
    // destroyed.
    list.erase(std::remove(list.begin(), list.end(), d), list.end());
    free_record(d);
}

bool is_dialog_window(WindowPtr w) {
    return record_of(w) != nullptr;
}

int16_t get_dialog_id(WindowPtr dialog) {
    dialog_record* d = record_of(dialog);
    return d ? d->id : 0;
}

void draw_dialog(WindowPtr dialog) {
    dialog_record* d = record_of(dialog);
    if (!d) return;
    saved_port keep;
    set_port(dialog);
    Rect all;
    get_window_port_rect(dialog, &all);
    dar_widgets::fill(all, dar_widgets::face);
    // User items erase to the dialog's face.
    const uint32_t back = get_back_color24();
    set_back_color24(dar_widgets::face);
    // Later items paint over earlier ones, while a press goes to the first item in the list that
    // contains it.
    for (int16_t i = 0; i < int16_t(d->items.size()); ++i)
        draw_item(dialog, d, i);
    set_back_color24(back);
}

int16_t count_dialog_items(WindowPtr dialog) {
    dialog_record* d = record_of(dialog);
    return d ? int16_t(d->items.size()) : 0;
}

dialog_item_entry* get_dialog_item_list(WindowPtr dialog, int16_t* count) {
    dialog_record* d = record_of(dialog);
    if (count) *count = d ? int16_t(d->items.size()) : 0;
    // The live array, not a copy: changes made through it act on the dialog at once. It is null
    // for a dialog without items.
    return d && !d->items.empty() ? d->items.data() : nullptr;
}

dialog_text_field* get_dialog_text_field(WindowPtr dialog) {
    dialog_record* d = record_of(dialog);
    return d ? &d->field : nullptr;
}

int16_t get_dialog_edit_index(WindowPtr dialog) {
    dialog_record* d = record_of(dialog);
    return d ? d->edit_index : -1;
}

// Moves the index alone; text, box and secret flag of the field stay as they are and are changed
// through text_field_point_at and the field itself. -1 stands for no item.
void set_dialog_edit_index(WindowPtr dialog, int16_t index) {
    dialog_record* d = record_of(dialog);
    if (d && index >= -1 && index < int16_t(d->items.size())) d->edit_index = index;
}

void set_dialog_item_secret(WindowPtr dialog, int16_t item, bool secret) {
    dialog_record* d = record_of(dialog);
    if (!d || item < 1 || item > int16_t(d->items.size())) return;
    dialog_item_entry& e = d->items[size_t(item - 1)];
    if (kind_of(e) != edit_text_item) return;
    e.secret = secret;
    // The flag is held twice, in the item and in the live field, and the two must agree while the
    // item is being edited.
    if (d->edit_index == item - 1) d->field.secret = secret;
    if (dialog->visible) draw_item(dialog, d, int16_t(item - 1));
}

bool dialog_item_secret(WindowPtr dialog, int16_t item) {
    dialog_record* d = record_of(dialog);
    return d && item >= 1 && item <= int16_t(d->items.size()) && d->items[size_t(item - 1)].secret;
}

bool get_dialog_item(WindowPtr dialog, int16_t item, int16_t* kind, Handle* handle, Rect* box) {
    // Cleared first, so a failed lookup leaves zeros and not old values; each of the three
    // pointers may be null.
    if (kind) *kind = 0;
    if (handle) *handle = nullptr;
    if (box) *box = Rect{};
    const dialog_item_entry* e = entry_of(dialog, item);
    if (!e) return false;
    if (kind) *kind = e->type;
    if (handle) *handle = e->handle;
    if (box) *box = e->box;
    return true;
}

void set_dialog_item(WindowPtr dialog, int16_t item, int16_t kind, Handle handle, const Rect* box) {
    dialog_item_entry* e = entry_of(dialog, item);
    if (!e) return;
    if (box) e->box = *box;
    if (ControlHandle c = control_of(*e)) {
        // A control item keeps the layer's own control: only its disabled bit and box change.
        e->type = uint8_t((e->type & 0x7F) | (kind & item_disabled));
        c->bounds = e->box;
        return;
    }
    e->type = uint8_t(kind);
    // The item owns the handle from now on: free_item frees it together with the dialog.
    e->handle = handle;
}

void set_dialog_item(WindowPtr dialog, int16_t item, int16_t kind, user_item_proc procedure,
                     const Rect* box) {
    dialog_item_entry* e = entry_of(dialog, item);
    if (!e) return;
    dialog_record* d = record_of(dialog);
    if (d->edit_index == item - 1) {
        // The field no longer has an item to edit.
        text_field_deactivate(&d->field);
        // Detached before free_item below frees the very text the field was pointing at.
        text_field_point_at(&d->field, nullptr, nullptr);
        d->edit_index = -1;
    }
    // Runs while the type still tells a control from a text block; the next line overwrites it.
    if (control_of(*e) || kind_of(*e) == static_text_item || kind_of(*e) == edit_text_item) free_item(*e);
    // The kind is forced to user_item, and of the argument only the disabled bit is used.
    e->type = uint8_t((kind & item_disabled) | user_item);
    e->handle = nullptr;
    e->procedure = procedure;
    if (box) e->box = *box;
}

ControlHandle dialog_item_control(WindowPtr dialog, int16_t item) {
    const dialog_item_entry* e = entry_of(dialog, item);
    return e ? control_of(*e) : nullptr;
}

namespace {
// The area an item draws in: an edit text's frame lies outside its box.
Rect drawn_area(const dialog_item_entry& e) {
    Rect r = e.box;
    if (kind_of(e) == edit_text_item) inset_rect(&r, -3, -3);
    return r;
}
} // namespace

void hide_dialog_item(WindowPtr dialog, int16_t item) {
    dialog_item_entry* e = entry_of(dialog, item);
    // An item already hidden is left alone, so the shift is never applied twice and
    // show_dialog_item can undo it exactly.
    if (!e || !is_shown(*e)) return;
    // Taken before the box moves, since this is the place that has to be repainted.
    const Rect area = drawn_area(*e);
    invalidate_window_rect(dialog, &area);
    e->box.left = int16_t(e->box.left + hidden_item_shift);
    e->box.right = int16_t(e->box.right + hidden_item_shift);
    if (ControlHandle c = control_of(*e)) {
        c->bounds = e->box;
        hide_control(c);
    }
    dialog_record* d = record_of(dialog);
    // The live field keeps its own copy of the box; moving it too makes text_field_draw skip the
    // hidden item.
    if (d->edit_index == item - 1) d->field.box = e->box;
}

void show_dialog_item(WindowPtr dialog, int16_t item) {
    dialog_item_entry* e = entry_of(dialog, item);
    if (!e || is_shown(*e)) return;
    e->box.left = int16_t(e->box.left - hidden_item_shift);
    e->box.right = int16_t(e->box.right - hidden_item_shift);
    if (ControlHandle c = control_of(*e)) {
        c->bounds = e->box;
        show_control(c);
    }
    dialog_record* d = record_of(dialog);
    if (d->edit_index == item - 1) d->field.box = e->box;
    // Taken after the box is back in place, the reverse of the order used for hiding.
    const Rect area = drawn_area(*e);
    invalidate_window_rect(dialog, &area);
}

void set_dialog_item_enabled(WindowPtr dialog, int16_t item, bool enabled) {
    dialog_item_entry* e = entry_of(dialog, item);
    if (!e) return;
    // A control records the state twice, in the item's bit and in its highlight; a text item has
    // only the bit and shows it when it is next drawn.
    e->type = uint8_t(enabled ? (e->type & ~item_disabled) : (e->type | item_disabled));
    if (ControlHandle c = control_of(*e))
        set_control_highlight(c, enabled ? control_active : control_inactive);
}

void set_item_text(Handle item, ConstStringPtr text) {
    if (!item || !text) return;
    if (!set_handle_size(item, text[0])) return;
    std::memcpy(*item, text + 1, text[0]);
}

void get_item_text(Handle item, StringPtr text) {
    text[0] = 0;
    if (!item) return;
    int32_t n = get_handle_size(item);
    // Longer texts are cut to what a length byte can hold.
    if (n > 255) n = 255;
    std::memcpy(text + 1, *item, size_t(n));
    text[0] = static_cast<unsigned char>(n);
}

void set_dialog_item_text(WindowPtr dialog, int16_t item, ConstStringPtr text) {
    dialog_item_entry* e = entry_of(dialog, item);
    if (!e || !text) return;
    if (ControlHandle c = control_of(*e)) {
        set_control_title(c, text);
    } else if (kind_of(*e) == static_text_item || kind_of(*e) == edit_text_item) {
        set_item_text(e->handle, text);
        dialog_record* d = record_of(dialog);
        // The old offsets may lie beyond the new text, and measuring up to them would read past
        // it.
        if (d->edit_index == item - 1) text_field_select(&d->field, 0, 0);
    }
    if (dialog->visible) {
        const Rect area = drawn_area(*e);
        // Asks for repainting at the next update instead of drawing now.
        invalidate_window_rect(dialog, &area);
    }
}

void get_dialog_item_text(WindowPtr dialog, int16_t item, StringPtr text) {
    text[0] = 0;
    const dialog_item_entry* e = entry_of(dialog, item);
    if (!e) return;
    if (ControlHandle c = control_of(*e))
        get_control_title(c, text);
    else if (kind_of(*e) == static_text_item || kind_of(*e) == edit_text_item)
        get_item_text(e->handle, text);
}

void select_item_text(WindowPtr dialog, int16_t item, int16_t start, int16_t end) {
    dialog_record* d = record_of(dialog);
    dialog_item_entry* e = entry_of(dialog, item);
    if (!e || kind_of(*e) != edit_text_item) return;
    // The field must be on this item first, or the selection would be set in another item's text.
    make_current(d, int16_t(item - 1));
    text_field_select(&d->field, start, end);
}

void set_dialog_popup(WindowPtr dialog, int16_t item, dar_menu* menu, int16_t value) {
    dialog_item_entry* e = entry_of(dialog, item);
    ControlHandle c = e ? control_of(*e) : nullptr;
    if (!c || c->definition != popup_menu_definition) return;
    // A menu loaded for the pop-up is freed when another replaces it, but not when the same one is
    // passed back. Either way the menu belongs to the caller afterwards.
    if (c->owns_menu && c->menu != menu) free_menu(c->menu);
    c->owns_menu = false;
    c->menu = menu;
    // Set before the value, which set_control_value pins to the range in force.
    c->maximum = std::max<int16_t>(1, count_menu_items(menu));
    set_control_value(c, value);
    if (dialog->visible) draw_control(c);
}

int16_t get_dialog_popup_value(WindowPtr dialog, int16_t item) {
    return get_control_value(dialog_item_control(dialog, item));
}

void set_dialog_popup_value(WindowPtr dialog, int16_t item, int16_t value) {
    ControlHandle c = dialog_item_control(dialog, item);
    if (!c) return;
    set_control_value(c, value);
    if (dialog->visible) draw_control(c);
}

// ---- Text field ----------------------------------------------------------------------------------------

void text_field_point_at(dialog_text_field* field, Handle text, const Rect* box) {
    if (!field) return;
    // Borrowed, not copied: the text has to outlive the field's use of it. The active and secret
    // flags are left alone, so callers set secret themselves.
    field->text = text;
    if (box) field->box = *box;
    field->selection_start = field->selection_end = field->anchor = 0;
    field->scroll = 0;
    // Another text (or item) starts its presses afresh: a press there never completes a double-click.
    field->last_press_at = -1;
}

void text_field_activate(dialog_text_field* field) {
    if (!field || field->active) return;
    field->active = true;
    // The caret starts visible with a full period ahead of it.
    field->caret_shown = true;
    field->caret_changed = get_ticks();
    redraw_field(field);
}

void text_field_deactivate(dialog_text_field* field) {
    if (!field || !field->active) return;
    // The selection is kept, only not shown, and reappears on the next activation.
    field->active = false;
    field->caret_shown = false;
    redraw_field(field);
}

void text_field_select(dialog_text_field* field, int16_t start, int16_t end) {
    if (!field) return;
    const int16_t n = text_length(field);
    // Both ends are limited to the text: 0 and 255 on five characters select 0 to 5. A start
    // beyond the end is allowed, and the caret stands at the end given.
    field->selection_start = std::clamp<int16_t>(start, 0, n);
    field->selection_end = std::clamp<int16_t>(end, 0, n);
    field->anchor = field->selection_start;
    scroll_to_caret(field);
    redraw_field(field);
}

void text_field_click(dialog_text_field* field, Point local, bool extend) {
    if (!field || !field->text) return;
    const int16_t at = offset_at(field, local.h);
    const uint32_t now = get_ticks();
    // A double-click is a second press within one character of the first and within the system's
    // time; a shift press never counts.
    const bool second = !extend && field->last_press_at >= 0 && std::abs(at - field->last_press_at) <= 1 &&
                        ticks_between(field->last_press, now) <= int32_t(get_double_click_time());
    field->last_press = now;
    // Forgotten after a double-click, so a third quick press just places the caret.
    field->last_press_at = extend || second ? int16_t(-1) : at;
    if (extend) {
        field->selection_start = field->anchor;
        field->selection_end = at;
    } else if (second && field->secret) {
        // Words of a password would show where its characters change kind.
        field->anchor = field->selection_start = 0;
        field->selection_end = text_length(field);
    } else if (second) {
        const int16_t n = text_length(field);
        const uint8_t* text = reinterpret_cast<const uint8_t*>(*field->text);
        auto in_word = [&](int16_t i) {
            const uint8_t c = text[i];
            // Point and comma count as part of a word, so a figure is taken whole: a double-click
            // inside the number of "pay 1,250.00 now" selects 4 to 12.
            return std::isalnum(c) || c == '.' || c == ',' || c >= 0x80;
        };
        int16_t start = std::min<int16_t>(at, n), end = start;
        while (start > 0 && in_word(int16_t(start - 1)))
            --start;
        while (end < n && in_word(end))
            ++end;
        field->anchor = field->selection_start = start;
        field->selection_end = end;
    } else {
        field->selection_start = field->selection_end = field->anchor = at;
    }
    field->caret_shown = true;
    field->caret_changed = get_ticks();
    scroll_to_caret(field);
    redraw_field(field);
}

void text_field_key(dialog_text_field* field, uint8_t ch, uint16_t modifiers) {
    if (!field || !field->text) return;
    const int16_t n = text_length(field);
    const bool extend = (modifiers & shift_key) != 0;
    const bool has_selection = field->selection_start != field->selection_end;
    // With shift the anchor stays and only selection_end moves; without it both ends and the
    // anchor go to the new place. Steps beyond either end of the text stop there.
    auto move_to_offset = [&](int16_t at) {
        at = std::clamp<int16_t>(at, 0, n);
        if (extend) {
            field->selection_start = field->anchor;
            field->selection_end = at;
        } else {
            field->selection_start = field->selection_end = field->anchor = at;
        }
    };
    switch (ch) {
    case 0x08: // backspace
        // With no selection the character before the caret is selected and then removed; at offset
        // 0 the range stays empty and nothing goes.
        if (!has_selection) field->selection_start = std::max<int16_t>(0, int16_t(field->selection_end - 1));
        replace_selection(field, nullptr, 0);
        break;
    case 0x7F: // forward delete
        // The same to the right: at the end of the text there is nothing to remove.
        if (!has_selection) field->selection_end = std::min<int16_t>(n, int16_t(field->selection_start + 1));
        replace_selection(field, nullptr, 0);
        break;
    case 0x1C:
        // Without shift a selection closes to its left edge; otherwise the moving end goes one
        // character left.
        move_to_offset(has_selection && !extend ? std::min(field->selection_start, field->selection_end)
                                                : int16_t(field->selection_end - 1));
        break;
    case 0x1D:
        move_to_offset(has_selection && !extend ? std::max(field->selection_start, field->selection_end)
                                                : int16_t(field->selection_end + 1));
        break;
    case 0x01: // Home
    case 0x1E:
        move_to_offset(0);
        break;
    case 0x04: // End
    case 0x1F:
        move_to_offset(n);
        break;
    default:
        // Ctrl+A selects the whole text, so that what is typed next replaces it.
        if ((modifiers & command_key) && (ch == 'a' || ch == 'A')) {
            field->anchor = field->selection_start = 0;
            field->selection_end = n;
            break;
        }
        // Any other command chord is the menus' or the dialog's, never text.
        if (ch < 0x20 || (modifiers & command_key)) return;
        replace_selection(field, &ch, 1);
        break;
    }
    // Each handled key shows the caret and restarts its period, so it does not blink away while
    // someone types.
    field->caret_shown = true;
    field->caret_changed = get_ticks();
    scroll_to_caret(field);
    redraw_field(field);
}

void text_field_idle(dialog_text_field* field) {
    // Only a caret blinks; a selection stays steady.
    if (!field || !field->active || field->selection_start != field->selection_end) return;
    const uint32_t now = get_ticks();
    // After a change at tick 1000 the caret turns at the first idle call from tick 1032 on.
    if (!ticks_reached(now, field->caret_changed + kCaretTicks)) return;
    field->caret_shown = !field->caret_shown;
    field->caret_changed = now;
    redraw_field(field);
}

namespace {

// n bullets from h, centred on the height of a small letter above the baseline.
void draw_bullets(int16_t h, int16_t baseline, int n, uint32_t colour) {
    set_fore_color24(colour);
    const int16_t top = int16_t(baseline - dar_widgets::text_size / 2 - kBulletSize / 2);
    for (int i = 0; i < n; ++i) {
        // Each dot is centred in its pitch with (8 - 5) / 2 = 1 pixel before it: from h 100 the
        // third dot runs from 117 to 122.
        const int16_t x = int16_t(h + i * kBulletPitch + (kBulletPitch - kBulletSize) / 2);
        const Rect dot{top, x, int16_t(top + kBulletSize), int16_t(x + kBulletSize)};
        paint_oval(&dot);
    }
    // Leaves the port's colour at the widget text colour, not at the one found on entry.
    set_fore_color24(dar_widgets::text);
}

} // namespace

void text_field_draw(dialog_text_field* field) {
    if (!field || field->box.left >= hidden_item_left) return;
    saved_port keep;
    if (field->owner) set_port(field->owner);
    dar_widgets::fill(field->box, field->disabled ? dar_widgets::face : dar_widgets::field);
    saved_clip clip;
    // Keeps a scrolled text from running over the frame and the items beside it.
    set_clip_rect(&field->box);
    const int16_t n = text_length(field);
    // Where character 0 would stand; it lies left of the box once the text has scrolled.
    const int16_t left = int16_t(field->box.left + 2 - field->scroll);
    const int16_t baseline = dar_widgets::centred_baseline(field->box);
    const int16_t s = std::min(field->selection_start, field->selection_end);
    const int16_t t = std::max(field->selection_start, field->selection_end);
    if (field->active && s != t) {
        const Rect band{field->box.top, int16_t(left + prefix_width(field, s)), field->box.bottom,
                        int16_t(left + prefix_width(field, t))};
        dar_widgets::fill(band, dar_widgets::selection);
    }
    // The text in up to three runs: before, inside and after the selection.
    const int16_t cuts[4] = {0, field->active ? s : n, field->active ? t : n, n};
    for (int run = 0; run < 3; ++run) {
        if (cuts[run + 1] <= cuts[run]) continue;
        const uint32_t colour = run == 1          ? dar_widgets::selected_text
                                : field->disabled ? dar_widgets::grey_text
                                                  : dar_widgets::text;
        if (field->secret) {
            draw_bullets(int16_t(left + prefix_width(field, cuts[run])), baseline, cuts[run + 1] - cuts[run],
                         colour);
            continue;
        }
        Str255 part;
        part[0] = uint8_t(cuts[run + 1] - cuts[run]);
        std::memcpy(part + 1, *field->text + cuts[run], part[0]);
        dar_widgets::draw_text(part, int16_t(left + prefix_width(field, cuts[run])), baseline, colour);
    }
    if (field->active && s == t && field->caret_shown) {
        const int16_t x = int16_t(left + prefix_width(field, s));
        dar_widgets::fill(
            Rect{int16_t(field->box.top + 1), x, int16_t(field->box.bottom - 1), int16_t(x + 1)},
            dar_widgets::text);
    }
}

// ---- Events --------------------------------------------------------------------------------------------

bool is_dialog_event(const event_record* event) {
    return event && dialog_of_event(event) != nullptr;
}

bool handle_dialog_event(const event_record* event, WindowPtr* dialog, int16_t* item) {
    if (dialog) *dialog = nullptr;
    if (item) *item = 0;
    if (!event) return false;
    WindowPtr w = dialog_of_event(event);
    dialog_record* d = record_of(w);
    if (!d) return false;
    // Reported even when the result is false, so the caller learns which dialog took an update or
    // activate event.
    if (dialog) *dialog = w;
    saved_port keep;
    set_port(w);
    switch (event->kind) {
    case mouse_down_event: {
        Point local = event->where;
        global_to_local(&local);
        for (int16_t i = 0; i < int16_t(d->items.size()); ++i) {
            dialog_item_entry& e = d->items[size_t(i)];
            if (!contains(e.box, local)) continue;
            // A disabled item still stops the search: nothing beneath it is pressed.
            if (e.type & item_disabled) return false;
            const int kind = kind_of(e);
            if (is_control_kind(kind)) {
                // The item counts as hit only when tracking ends with a part, so letting go
                // outside the control reports nothing.
                if (!track_control(control_of(e), local, nullptr)) return false;
            } else if (kind == edit_text_item) {
                // The field is moved, then activated, then clicked: the click measures its
                // position in the text and box the field points at.
                make_current(d, i);
                text_field_activate(&d->field);
                text_field_click(&d->field, local, (event->modifiers & shift_key) != 0);
            }
            if (item) *item = int16_t(i + 1);
            return true;
        }
        return false;
    }
    case key_down_event:
    case auto_key_event: {
        const uint8_t ch = uint8_t(event->message & 0xFF);
        // A modifier key alone types nothing.
        if (d->edit_index < 0 || ch == 0) return false;
        if (ch == 0x09) {
            const int16_t next = next_edit_index(*d);
            if (next < 0) return false;
            // When the only edit text is already current this does nothing, and Tab merely selects
            // all of it again.
            make_current(d, next);
            text_field_select(&d->field, 0, kMaxText);
        } else {
            text_field_key(&d->field, ch, event->modifiers);
        }
        // Keys are reported as a hit on the item being edited, even one that only moved the caret.
        if (item) *item = int16_t(d->edit_index + 1);
        return true;
    }
    case update_event:
        begin_window_update(w);
        draw_dialog(w);
        end_window_update(w);
        return false;
    case activate_event:
        if (d->edit_index >= 0) {
            if (event->modifiers & active_flag)
                text_field_activate(&d->field);
            else
                text_field_deactivate(&d->field);
        }
        return false;
    default:
        // Idle time serves the caret's blinking.
        if (d->edit_index >= 0) text_field_idle(&d->field);
        return false;
    }
}

// Return and Enter press item 1, Escape and the command key with a period press item 2. When that
// button is missing, disabled or hidden the result is false, and the key goes on to the dialog
// like any other.
bool standard_dialog_filter(WindowPtr dialog, event_record* event, int16_t* item) {
    if (!dialog || !event || (event->kind != key_down_event && event->kind != auto_key_event)) return false;
    const uint8_t ch = uint8_t(event->message & 0xFF);
    if (ch == 0x0D || ch == 0x03) return key_hits_button(dialog, 1, item);
    if (ch == 0x1B || (ch == '.' && (event->modifiers & command_key)))
        return key_hits_button(dialog, 2, item);
    return false;
}

modal_filter_proc get_standard_dialog_filter() {
    return standard_dialog_filter;
}

int16_t run_modal_dialog(modal_filter_proc filter) {
    // The dialog is settled once at the start, so it must already be visible and in front;
    // otherwise the result is 0.
    WindowPtr dialog = front_dialog();
    if (!dialog) return 0;
    if (!filter) filter = standard_dialog_filter;
    // Presses on other windows that come in with the input are the loop's to refuse, not the native
    // side's to activate ahead of it.
    struct modal_scope {
        // Remembering the loop outside this one lets modal dialogs nest: its window is put back on
        // every way out.
        WindowPtr outer = modal_loop_window();
        explicit modal_scope(WindowPtr d) { set_modal_loop_window(d); }
        ~modal_scope() { set_modal_loop_window(outer); }
    } scope(dialog);
    for (;;) {
        event_record e;
        // Without a display nothing more can come once the injected input has run out: what is queued
        // is taken without sleeping for input that cannot come.
        const bool input_ran_out = display::is_headless() && !display::current().has_pending();
        // The short wait returns without an event at intervals, which lets the caret blink.
        const bool got = wait_next_event(every_event, &e, input_ran_out ? 0 : 6, nullptr);
        if (!got && display::is_headless() && !display::current().has_pending()) return 0;
        int16_t item = 0;
        // The filter sees each event before the loop does, presses outside the dialog included,
        // and ends the loop with whatever item it set.
        if (filter(dialog, &e, &item)) return item;
        if (e.kind == mouse_down_event) {
            WindowPtr w = nullptr;
            // A press on the dialog's own frame or title is refused like one on another window.
            if (find_window(e.where, &w) != in_content || w != dialog) {
                // The press may already have activated the window under it: the dialog takes the front
                // and the keyboard back, so that what the user picks next is still answered by it.
                beep();
                activate_window(dialog);
                continue;
            }
        }
        WindowPtr hit = nullptr;
        if (e.kind == update_event && !is_dialog_window(event_window(e))) {
            // Only dialogs draw while one runs modally; the others keep the pixels they had.
            begin_window_update(event_window(e));
            end_window_update(event_window(e));
            continue;
        }
        // Another dialog may still take its update or activate event here, but only a hit in this
        // one ends the loop.
        if (handle_dialog_event(&e, &hit, &item) && hit == dialog) return item;
    }
}
