/*
 * Keeps the handle list, finds the handle under a point and passes a drag on to the subclass.
 * Moving a handle does not change the list here: handle_moved has to store the new position, for
 * instance through set_handle.
 */
#include "Shapes/edit_handle_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Ids are not checked for duplicates; a second handle with the same id can be hit, but lookups by
// id reach the first.
bool DTEditHandle::add_handle(int32_t id, Point p, int32_t value) {
    return handles.array_append(edit_handle{p, id, value});
}

void DTEditHandle::set_handle(int32_t id, Point p, int32_t value) {
    const int32_t i = find_handle(id);
    if (i < 0) return;
    handles[static_cast<uint32_t>(i)].point = p;
    handles[static_cast<uint32_t>(i)].value = value;
}

void DTEditHandle::remove_handle(int32_t id) {
    const int32_t i = find_handle(id);
    if (i >= 0) handles.array_remove_range(static_cast<uint32_t>(i), 1);
}

void DTEditHandle::clear_handles() {
    handles.array_remove_range(0, handles.count);
}

int32_t DTEditHandle::find_handle(int32_t id) const {
    for (uint32_t i = 0; i < handles.count; ++i) {
        if (handles[i].id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t DTEditHandle::hit_test(Point p) const {
    // Kept within what a 16-bit distance can need, so that any scale converts.
    double r = static_cast<double>(static_cast<float>(hit_radius) * handle_scale);
    r = std::isnan(r) ? 0.0 : std::clamp(r, -70000.0, 70000.0);
    // The fraction is dropped and the edge counts as a hit: radius 10 at scale 0.25 gives 2 units
    // each way, and a reach of 0 becomes 1.
    int32_t reach = static_cast<int32_t>(r);
    if (reach == 0) reach = 1;
    // Runs backwards so that the handle added last wins where several overlap.
    for (uint32_t i = handles.count; i-- > 0;) {
        const edit_handle& h = handles[i];
        if (std::abs(int32_t{p.v} - h.point.v) <= reach && std::abs(int32_t{p.h} - h.point.h) <= reach)
            return h.id;
    }
    return -1;
}

bool DTEditHandle::move_handle(int32_t id, Point p, bool mirror, bool toggle) {
    const int32_t i = find_handle(id);
    // An id that names no handle moves nothing.
    if (i < 0) return false;
    const Point at = handles[static_cast<uint32_t>(i)].point;
    if (at.v == p.v && at.h == p.h) return false;
    return handle_moved(id, p, mirror, toggle);
}
