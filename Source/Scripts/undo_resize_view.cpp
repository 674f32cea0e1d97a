/*
 * Redraws a document's window once its size has been exchanged, choosing between re-applying the
 * zoom in screen mode and wiping, then recentring, an ordinary window.
 */
#include "Scripts/undo_resize_view.h"

#include "AppShell/document_zoom.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/screen_mode.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr uint32_t kBackground = 0xFFFFFF;

void erase_window_area(layer_window* window) {
    saved_port keep;
    set_port(window);
    Rect area;
    get_window_port_rect(window, &area);
    // The port's colour is put back after the fill, so later drawing keeps it.
    const uint32_t colour = get_fore_color24();
    set_fore_color24(kBackground);
    paint_rect(&area);
    set_fore_color24(colour);
}

} // namespace

void refresh_view_after_resize_exchange(canvas* d) {
    if (!d) return;
    auto* window = static_cast<layer_window*>(d->window);
    if (window) update_scroll_bars(window);
    if (screen_mode_on && window) {
        set_document_zoom(d->zoom, nullptr);
    } else {
        if (window) {
            erase_window_area(window);
            position_scroll_bars(window);
        }
        recenter_view(d);
        // recenter_view may have moved the view, so the scroll bars are brought up to date a
        // second time.
        if (window) update_scroll_bars(window);
    }
    if (window) draw_document_window_frame(window);
}
