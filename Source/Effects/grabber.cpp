#include "Effects/grabber.h"

#include "Base/current_document.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/view_scrolling.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"

namespace {

bool g_active = false;
Point g_last{};

// Scrolls the current view against the mouse's way from the last point to `now`.
void follow(Point now) {
    canvas* c = current_canvas;
    auto* window = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (!window) return;
    const int32_t dh = int32_t{g_last.h} - now.h, dv = int32_t{g_last.v} - now.v;
    g_last = now;
    if (dh == 0 && dv == 0) return;
    scroll_canvas_view(window, c, dh, dv);
    update_scroll_bars(window);
    redraw_document_window_now(window);
}

} // namespace

void grabber_press(event_record* event) {
    if (!event || !current_canvas) return;
    g_last = event->where;
    g_active = true;
}

void grabber_continue(event_record* event) {
    (void)event;
    if (!g_active || !current_canvas || !current_canvas->window) return;
    saved_port keep;
    set_port(static_cast<layer_window*>(current_canvas->window));
    Point now{};
    get_mouse(&now);
    follow(now);
}

void grabber_end(event_record* event) {
    if (!g_active) return;
    // The mouse stands where the button came up.
    grabber_continue(event);
    g_active = false;
}

bool grabber_active() {
    return g_active;
}
