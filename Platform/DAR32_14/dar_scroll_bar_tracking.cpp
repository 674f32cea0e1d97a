#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"

#include <algorithm>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"

namespace {

bool is_vertical(const layer_control& c) {
    return (c.bounds.bottom - c.bounds.top) >= (c.bounds.right - c.bounds.left);
}

// The pixels the thumb travels: the bar less its two arrows and the thumb itself.
int thumb_travel(const layer_control& c) {
    const bool vertical = is_vertical(c);
    const int thickness = vertical ? c.bounds.right - c.bounds.left : c.bounds.bottom - c.bounds.top;
    const int length = vertical ? c.bounds.bottom - c.bounds.top : c.bounds.right - c.bounds.left;
    return length - 3 * thickness;
}

// The value for a thumb moved by `moved` pixels along the bar from where it showed `start`.
int16_t thumb_value(const layer_control& c, int16_t start, int moved) {
    const int travel = thumb_travel(c);
    if (travel <= 0 || c.maximum <= c.minimum) return c.value;
    const int64_t range = int64_t{c.maximum} - c.minimum;
    const int64_t scaled = int64_t{moved} * range;
    // Rounded to the nearest value, halves away from zero.
    const int64_t step = (scaled >= 0 ? scaled + travel / 2 : scaled - travel / 2) / travel;
    return static_cast<int16_t>(std::clamp<int64_t>(start + step, c.minimum, c.maximum));
}

} // namespace

int16_t track_scroll_bar(ControlHandle c, Point local, control_action_proc action) {
    if (!c || c->definition != scroll_bar_definition || !c->visible || c->highlight == control_inactive)
        return 0;
    ControlHandle hit = nullptr;
    const int16_t part = find_control(local, c->owner, &hit);
    if (hit != c || part <= 0) return 0;
    saved_port keep;
    set_port(c->owner);
    const bool vertical = is_vertical(*c);
    const int16_t start_value = c->value;
    for (;;) {
        pump_native_messages();
        event_record up;
        Point at = get_global_mouse();
        const bool released = get_next_event(event_mask(mouse_up_event), &up) || !is_mouse_button_down();
        if (released && up.kind == mouse_up_event) at = up.where;
        global_to_local(&at);
        if (part == in_thumb) {
            const int moved = vertical ? at.v - local.v : at.h - local.h;
            c->value = thumb_value(*c, start_value, moved);
        } else if (action) {
            ControlHandle under = nullptr;
            const int16_t now = find_control(at, c->owner, &under);
            action(c, under == c && now == part ? part : 0);
        }
        if (released) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return part;
}
