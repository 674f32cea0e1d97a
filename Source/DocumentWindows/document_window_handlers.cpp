#include "DocumentWindows/document_window_handlers.h"

#include "AppShell/window_record.h"
#include "Controls/cursor_manager.h"

uint8_t display_mode_flag = 0;

namespace {
bool g_tool_tracking = false;
bool g_brush_ghost_shown = false;
} // namespace

int16_t document_window_idle(window_record* self, event_record* event) {
    (void)event;
    // No tool drag is in progress once the window gets plain idle time.
    self->wants_idle = 0;
    g_tool_tracking = false;
    return 30;
}

void document_window_update(window_record* self, event_record* event) {
    (void)self;
    (void)event;
}

void document_window_activate(window_record* self, event_record* event) {
    if (!self->window) return;
    set_window_highlight(self->window, (event->modifiers & active_flag) != 0);
}

void document_window_click(window_record* self, event_record* event) {
    (void)self;
    (void)event;
}

void document_window_mouse_up(window_record* self, event_record* event) {
    (void)event;
    self->wants_idle = 0;
    g_tool_tracking = false;
}

void document_window_hover(window_record* self, event_record* event) {
    (void)self;
    (void)event;
    set_cursor_by_id(cursor_arrow, false);
}

int16_t document_window_cursor_region(window_record* self, Point local, bool under_mouse, RgnHandle out) {
    (void)self;
    (void)local;
    (void)under_mouse;
    (void)out;
    return 0;
}

void document_window_close(window_record* self) { (void)self; }

void document_window_drag(window_record* self, event_record* event) { window_record_default_drag(self, event); }

void document_window_grow(window_record* self, event_record* event) {
    (void)self;
    (void)event;
}

void document_window_zoom(window_record* self, event_record* event) {
    (void)self;
    (void)event;
}

bool is_tool_tracking() { return g_tool_tracking; }
bool is_brush_ghost_shown() { return g_brush_ghost_shown; }
void erase_brush_ghost() { g_brush_ghost_shown = false; }

void handle_document_key(event_record* event) { (void)event; }
