#include "Platform/DAR32_14/dar_drag_outline.h"

#include <algorithm>

#include "Platform/DAR32_14/dar_events.h"

int32_t drag_region_outline(RgnHandle, Point start, const Rect* limit, const Rect* slop, int16_t,
                            drag_action_proc action) {
    while (is_mouse_still_down()) {
        if (action) action();
        wait_ticks(1);
    }
    Point end = get_global_mouse();
    event_record up{};
    if (get_next_event(event_mask(mouse_up_event), &up)) end = up.where;
    if (slop && (end.h < slop->left || end.h >= slop->right || end.v < slop->top || end.v >= slop->bottom))
        return kDragAbandoned;
    if (limit) {
        end.h = std::clamp<int16_t>(end.h, limit->left, int16_t(limit->right - 1));
        end.v = std::clamp<int16_t>(end.v, limit->top, int16_t(limit->bottom - 1));
    }
    const uint16_t dv = uint16_t(end.v - start.v), dh = uint16_t(end.h - start.h);
    return int32_t((uint32_t(dv) << 16) | dh);
}
