/*
 * Decides whether a press on a rectangle is a click or a drag, and runs the drag. The first loop
 * follows the mouse in port coordinates; the press and rectangle are then converted for a region
 * dragged in screen coordinates. The distance that comes back is applied to the original press to
 * classify where it ended.
 */
#include "Controls/drag_outline.h"

#include <cstdlib>

#include "Base/user_abort.h"
#include "Controls/monitor_manager.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

constexpr int16_t kReleased = 2;

bool inside(Point p, const Rect& r) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

} // namespace

int16_t drag_rect_outline(const Rect* rect, Point press, int16_t slop, Point* offset,
                          drag_action_proc action) {
    if (!rect) return 0;
    GrafPtr port = get_port();
    Point at = press;
    // Both axes must stay within slop: with slop 3, a move of 3 still waits and a move of 4 starts
    // the drag.
    while (std::abs(at.h - press.h) <= slop && std::abs(at.v - press.v) <= slop) {
        int16_t result = 0;
        wait_mouse_change(port, &at, &result);
        if (result == kReleased) return 0;
    }
    Point start = press;
    local_to_global(&start);
    Rect global = *rect;
    Point corner{global.top, global.left};
    local_to_global(&corner);
    // Converting one corner is enough, since the size is the same in both coordinate systems.
    global = Rect{corner.v, corner.h, int16_t(corner.v + (rect->bottom - rect->top)),
                  int16_t(corner.h + (rect->right - rect->left))};
    RgnHandle outline = new_region();
    if (!outline) return 1;
    rect_region(outline, &global);
    const Rect screen{0, 0, int16_t(GetSystemMetrics(SM_CYSCREEN)), int16_t(GetSystemMetrics(SM_CXSCREEN))};
    const int32_t moved = drag_region_outline(outline, start, &screen, &screen, 0, action);
    dispose_region(outline);
    set_port(port);
    // Tested before unpacking, so an abandoned drag leaves offset untouched.
    if (moved == kDragAbandoned) return 1;
    // The vertical distance is in the high half and the horizontal in the low: 0x0005FFFE means 5
    // down and 2 to the left.
    const Point distance{int16_t(uint32_t(moved) >> 16), int16_t(moved & 0xFFFF)};
    if (offset) *offset = distance;
    const Point end{int16_t(press.v + distance.v), int16_t(press.h + distance.h)};
    const Rect* monitor = MonitorManager::Instance().GetMonitorRect(0);
    const Rect strip = monitor ? Rect{0, monitor->left, monitor->top, monitor->right} : Rect{0, 0, 0, 0};
    return inside(end, *rect) || inside(end, strip) ? 1 : 2;
}
