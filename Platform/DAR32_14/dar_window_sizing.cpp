/*
 * Turns a mouse drag into a new content size, and switches a window between its maximized and
 * restored states. grow_window only reports a size, so its caller applies it; zoom_window changes
 * the native window and the port rectangle itself.
 */
#include "Platform/DAR32_14/dar_window_sizing.h"

#include <algorithm>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

int32_t grow_window(layer_window* w, Point start, const Rect* limits) {
    if (!w) return 0;
    Rect port{};
    get_window_port_rect(w, &port);
    const int height = port.bottom - port.top, width = port.right - port.left;
    Point at = start;
    for (;;) {
        pump_native_messages();
        event_record up;
        // Either sign of release ends the loop. The event's own position is preferred, since the
        // mouse may have moved on by the time it is read.
        const bool released = get_next_event(event_mask(mouse_up_event), &up) || !is_mouse_button_down();
        at = released && up.kind == mouse_up_event ? up.where : get_global_mouse();
        if (released) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    int new_height = height + (at.v - start.v), new_width = width + (at.h - start.h);
    if (limits) {
        // std::clamp needs its low bound not above the high one, so a largest size below the
        // smallest is raised to it.
        new_height = std::clamp<int>(new_height, limits->top, std::max(limits->top, limits->bottom));
        new_width = std::clamp<int>(new_width, limits->left, std::max(limits->left, limits->right));
    }
    if (new_height == height && new_width == width) return 0;
    // A 300 by 400 content (height by width) dragged 20 down and 50 right gives 320 << 16 | 450.
    return static_cast<int32_t>((uint32_t(uint16_t(new_height)) << 16) | uint16_t(new_width));
}

void zoom_window(layer_window* w, int16_t part) {
    if (!w || !w->native) return;
    ShowWindow(w->native, part == in_zoom_out ? SW_MAXIMIZE : SW_RESTORE);
    RECT client{0, 0, 0, 0};
    GetClientRect(w->native, &client);
    w->port_rect.right = static_cast<int16_t>(w->port_rect.left + (client.right - client.left));
    w->port_rect.bottom = static_cast<int16_t>(w->port_rect.top + (client.bottom - client.top));
}

bool is_window_zoomed(layer_window* w) {
    return w && w->native && IsZoomed(w->native);
}
