#include "Controls/window_record.h"

#include <unordered_set>

#include "Base/app_globals.h"
#include "Base/ring_list.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_ports.h"

namespace {

window_kind_hooks g_kind_hooks;

list_node* node(window_record* r) { return reinterpret_cast<list_node*>(r); }

// The records bound to windows: a window's user data is only read as a record when it is one of these,
// since before a record takes over it may hold a palette or dialog object of any size.
std::unordered_set<const window_record*>& bound_records() {
    static auto* records = new std::unordered_set<const window_record*>;
    return *records;
}

// ---- kind 0x1: list member ----
void wr_insert_after(window_record*, window_record* at, window_record* item) { list_insert_after(node(at), node(item)); }
void wr_remove(window_record*, window_record* item) { list_remove(node(item)); }
void wr_make_empty(window_record*, window_record* item) { list_init(node(item)); }
bool wr_is_empty(window_record*, window_record* head) { return head->next == head; }
int32_t wr_count(window_record*, window_record* head) { return static_cast<int32_t>(list_count(node(head))); }

void install_list_member(window_record* r) {
    r->insert_after = wr_insert_after;
    r->remove = wr_remove;
    r->make_empty = wr_make_empty;
    r->is_empty = wr_is_empty;
    r->count = wr_count;
    r->kind_flags |= wr_kind_list_member;
}

// ---- kind 0x2: plain window ----
void bind_to_window(window_record* self, WindowPtr window) {
    self->window = window;
    self->shown = 0;
    self->wants_idle = 0;
    self->window_object = get_window_user_data(window);
    set_window_user_data(window, self);
    bound_records().insert(self);
}

void plain_attach(window_record* self, WindowPtr window) {
    bind_to_window(self, window);
    window_record* head = window_list_head();
    if (head) list_insert_after(node(head->prev), node(self));
}

void plain_detach(window_record* self) {
    list_remove(node(self));
    bound_records().erase(self);
    if (g_app.tracking_record == self) g_app.tracking_record = nullptr;
}

int16_t plain_idle(window_record*, event_record*) { return 100; }

void plain_update(window_record* self, event_record*) {
    // The area counts as drawn.
    begin_window_update(self->window);
    end_window_update(self->window);
}

void empty_event(window_record*, event_record*) {}
void empty_plain(window_record*) {}
void arrow_hover(window_record*, event_record*) { set_cursor_by_id(cursor_arrow, false); }
int16_t no_cursor_region(window_record*, Point, bool, RgnHandle) { return 0; }

void install_plain(window_record* r) {
    install_list_member(r);
    r->attach = plain_attach;
    r->detach = plain_detach;
    r->idle = plain_idle;
    r->update = plain_update;
    r->activate = empty_event;
    r->click = empty_event;
    r->mouse_up = empty_event;
    r->hover = arrow_hover;
    r->cursor_region = no_cursor_region;
    r->close = empty_plain;
    r->drag = window_record_default_drag;
    r->grow = empty_event;
    r->zoom = empty_event;
    r->kind_flags |= wr_kind_plain;
}

// ---- kind 0x4: shown and hidden from a menu item ----
void toggle_attach(window_record* self, WindowPtr window) {
    plain_attach(self, window);
    self->kind_data.toggle.menu_item = 0;
    self->kind_data.toggle.menu_shown = 0;
}

void toggle_hide(window_record* self) {
    if (self->kind_data.toggle.menu_item > 0 && self->menu && g_kind_hooks.set_menu_item_checked)
        g_kind_hooks.set_menu_item_checked(self->menu, self->kind_data.toggle.menu_item, false);
    if (self->shown) set_window_visible(self->window, false);
    self->kind_data.toggle.menu_shown = 0;
    self->shown = 0;
}

void toggle_set_visible(window_record* self, bool visible) { set_window_visible(self->window, visible); }

bool toggle_show(window_record* self) {
    if (self->window && self->window->visible) {
        self->close(self);
        return true;
    }
    if (g_app.floating_windows_hidden && g_kind_hooks.leave_hidden_mode) g_kind_hooks.leave_hidden_mode();
    bring_window_to_front(self->window);
    move_record_behind_first(self);
    set_window_visible(self->window, true);
    self->kind_data.toggle.menu_shown = 1;
    self->shown = 1;
    return true;
}

void install_toggle(window_record* r) {
    install_plain(r);
    r->attach = toggle_attach;
    r->close = toggle_hide;
    r->set_visible = toggle_set_visible;
    r->show = toggle_show;
    r->kind_data.toggle.toggles = 1;
    r->kind_flags |= wr_kind_toggle;
}

// ---- kind 0x8: document window ----
void document_attach(window_record* self, WindowPtr window) {
    bind_to_window(self, window);
    window_record* head = window_list_head();
    if (!head) return;
    // Before the first document window's record, so the newest document comes first.
    for (window_record* r = head->next; r != head; r = r->next) {
        if (r->kind_flags & wr_kind_document) {
            list_insert_after(node(r->prev), node(self));
            return;
        }
    }
    list_insert_after(node(head->prev), node(self));
}

void install_document(window_record* r) {
    if (g_kind_hooks.install_document_handlers) {
        install_list_member(r);
    } else {
        install_plain(r);
        r->kind_flags &= ~wr_kind_plain;
    }
    r->attach = document_attach;
    r->detach = plain_detach;
    if (g_kind_hooks.install_document_handlers) g_kind_hooks.install_document_handlers(r);
    r->kind_flags |= wr_kind_document;
}

// ---- kind 0x10: dialog window ----
void dialog_update(window_record* self, event_record*) { draw_dialog(self->window); }

void dialog_click(window_record* self, event_record* event) {
    if (event->kind == mouse_down_event && (event->modifiers & command_key)) {
        bring_window_to_front(self->window);
        move_record_behind_first(self);
        return;
    }
    // The shell hands a press in a window's content with its point made local to the window; the
    // dialog's items are found from the point as the event brought it, in screen coordinates.
    event_record press = *event;
    {
        saved_port keep;
        set_port(self->window);
        local_to_global(&press.where);
    }
    int16_t item = 0;
    if (dialog_select(&press, self->window, &item)) self->item_hit(self, item, &press);
}

void empty_item_hit(window_record*, int16_t, event_record*) {}

void install_dialog(window_record* r) {
    install_toggle(r);
    r->update = dialog_update;
    r->click = dialog_click;
    r->item_hit = empty_item_hit;
    r->kind_flags |= wr_kind_dialog;
}

// ---- kind 0x100: driven by its window object ----
class window_object* object_of(window_record* self) { return static_cast<class window_object*>(self->window_object); }

void object_update(window_record* self, event_record* event) {
    if (auto* o = object_of(self)) o->update(event);
}

void object_click(window_record* self, event_record* event) {
    bring_window_to_front(self->window);
    move_record_behind_first(self);
    if (auto* o = object_of(self)) {
        o->mouse(event);
        o->click(event);
    }
}

void object_hover(window_record* self, event_record* event) {
    if (auto* o = object_of(self)) o->mouse(event);
    set_cursor_by_id(cursor_arrow, false);
}

void object_activate(window_record* self, event_record* event) {
    if (!(event->modifiers & active_flag)) {
        hide_window(self->window);
        self->kind_data.object_value = 0;
    }
    if (auto* o = object_of(self)) o->activate(event);
}

void install_window_object(window_record* r) {
    install_plain(r);
    r->update = object_update;
    r->click = object_click;
    r->hover = object_hover;
    r->activate = object_activate;
    r->kind_data.object_value = 0;
    r->kind_flags |= wr_kind_window_object;
}

} // namespace

void set_window_kind_hooks(const window_kind_hooks& hooks) {
    g_kind_hooks = hooks;
}

void window_record_default_drag(window_record* self, event_record* event) {
    set_cursor_by_id(cursor_arrow, false);
    drag_window(self->window, event->where, &g_app.drag_bounds);
    move_record_behind_first(self);
}

void move_record_behind_first(window_record* record) {
    window_record* head = window_list_head();
    if (!head || head->next == record) return;
    list_remove(node(record));
    list_insert_after(node(head->next), node(record));
}

window_record* window_list_head() { return g_app.window_list_head; }

void init_window_record(window_record* record, uint32_t kind) {
    record->kind_flags = 0;
    switch (kind) {
    case wr_kind_list_member: install_list_member(record); break;
    case wr_kind_plain: install_plain(record); break;
    case wr_kind_toggle: install_toggle(record); break;
    case wr_kind_document: install_document(record); break;
    case wr_kind_dialog: install_dialog(record); break;
    case wr_kind_window_object: install_window_object(record); break;
    // The colour-set, frame-stack and palette windows replace dialog handlers of their own subsystems;
    // until those install theirs they behave as dialogs.
    case wr_kind_color_set_dialog:
    case wr_kind_frame_stack_dialog:
    case wr_kind_palette:
        install_dialog(record);
        record->kind_flags |= kind;
        break;
    default: break;
    }
}

bool window_record_has_flag(const window_record* record, uint32_t flags) { return (record->kind_flags & flags) != 0; }

window_record* get_window_record(WindowPtr window) {
    if (!window || window->kind < 0) return nullptr;
    auto* record = static_cast<window_record*>(get_window_user_data(window));
    if (reinterpret_cast<uintptr_t>(record) < 256) return nullptr;
    if (!bound_records().count(record) || record->window != window) return nullptr;
    return record;
}

bool is_document_window(WindowPtr window) {
    window_record* r = get_window_record(window);
    return r && (r->kind_flags & wr_kind_document);
}

WindowPtr backmost_toggle_window_before_documents() {
    WindowPtr found = nullptr;
    for (WindowPtr w = get_window_list(); w; w = w->next) {
        window_record* r = get_window_record(w);
        if (!r) continue;
        if (r->kind_flags & wr_kind_document) break;
        if (r->kind_flags & wr_kind_toggle) found = w;
    }
    return found;
}

WindowPtr front_document_window() {
    for (WindowPtr w = get_window_list(); w; w = w->next)
        if (is_document_window(w)) return w;
    return nullptr;
}
