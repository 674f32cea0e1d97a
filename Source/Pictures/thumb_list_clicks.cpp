#include "Pictures/thumb_list_clicks.h"

#include <cstdlib>

#include "Platform/DAR32_14/dar_events.h"

bool is_double_click(thumb_list_click& last, Point point, int16_t item) {
    const uint32_t now = get_ticks();
    // No previous click: the time is unset rather than a click long ago or in the future.
    const bool soon = last.time != 0xFFFFFFFFu && now - last.time < get_double_click_time();
    const bool near = std::abs(point.v - last.v) < 3 && std::abs(point.h - last.h) < 3;
    const bool twice = soon && near && item == last.item;
    last.time = now;
    last.v = point.v;
    last.h = point.h;
    last.item = item;
    return twice;
}
