/*
 * Collects the points of a freehand stroke in the working frisket and a value for each in its
 * scratch block, with a file-wide count of how many are held. A start resets that count, maps the
 * first point into the picture and collapses the bounds onto it; later points widen the bounds
 * until the blocks or the limit are full. The stroke's user reads those blocks directly, so the
 * count, the frisket's point_count and its bounds must change together.
 */
#include "DocumentWindows/freehand_capture.h"

#include <algorithm>

#include "Base/current_document.h"
#include "DocumentWindows/selection_tools.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "WetMedia/layer_invalidation.h"

namespace {

int16_t captured = 0;

// The scratch blocks hold the limit's points and values; a block made smaller holds fewer.
int32_t room() {
    // A missing block counts as no room, which makes a start fail and drops added points.
    if (working_frisket == nullptr || working_frisket->points == nullptr || working_frisket_scratch == nullptr)
        return 0;
    const int32_t points = get_handle_size(working_frisket->points) / frisket_point_bytes;
    const int32_t values = get_handle_size(working_frisket_scratch) / 4;
    return std::min<int32_t>({points, values, kFreehandPointLimit});
}

void draw_dot(FixedPoint window) {
    const int16_t h = int16_t((window.h + 0x8000) >> 16), v = int16_t((window.v + 0x8000) >> 16);
    draw_in_view([&](const canvas*) {
        move_to(h, v);
        line_to(h, v);
    });
}

void store(int16_t at, FixedPoint picture, int32_t value) {
    // Both handles are dereferenced anew for each store, since their blocks may move between
    // calls; the callers have already checked the index against room().
    reinterpret_cast<frisket_point*>(*working_frisket->points)[at] = frisket_point{picture.h, picture.v};
    reinterpret_cast<int32_t*>(*working_frisket_scratch)[at] = value;
}

} // namespace

void start_freehand_path(FixedPoint window, int32_t value) {
    canvas* c = current_canvas;
    // Cleared before the checks, so that a failed start leaves 0 points and later adds are
    // ignored.
    captured = 0;
    if (c == nullptr || room() < 1) return;
    const FixedPoint at = map_window_to_picture_fixed(c, window);
    // The capture holds the working path's points until the fit takes them.
    (void)mark_frisket_tree(working_frisket);
    store(0, at, value);
    Fixed* b = working_frisket->bounds;
    b[0] = b[2] = at.h;
    b[1] = b[3] = at.v;
    captured = 1;
    working_frisket->point_count = captured;
    draw_dot(window);
}

void add_freehand_point(FixedPoint window, int32_t value) {
    canvas* c = current_canvas;
    if (c == nullptr || captured == 0 || captured >= room()) return;
    const FixedPoint at = map_window_to_picture_fixed(c, window);
    Fixed* b = working_frisket->bounds;
    b[0] = std::min(b[0], at.h);
    b[1] = std::min(b[1], at.v);
    b[2] = std::max(b[2], at.h);
    b[3] = std::max(b[3], at.v);
    store(captured, at, value);
    ++captured;
    working_frisket->point_count = captured;
    draw_dot(window);
}

int16_t freehand_point_count() {
    return captured;
}

void invalidate_freehand_area(canvas* c, const Fixed bounds[4]) {
    if (c == nullptr || bounds == nullptr) return;
    if (auto* window = static_cast<layer_window*>(c->window)) {
        const Point a = map_picture_to_window(c, FixedPoint{bounds[0], bounds[1]});
        const Point b = map_picture_to_window(c, FixedPoint{bounds[2], bounds[3]});
        // Sorting the mapped corners keeps the rectangle in order even if the view swaps them.
        const Rect area{int16_t(std::min(a.v, b.v) - 1), int16_t(std::min(a.h, b.h) - 1),
                        int16_t(std::max(a.v, b.v) + 1), int16_t(std::max(a.h, b.h) + 1)};
        invalidate_window_rect(window, &area);
    }
    // Left and top round down, right and bottom round up: a right edge of 10.25 (0xA4000) gives
    // 11, while exactly 10 stays 10.
    const Rect outward{int16_t(bounds[1] >> 16), int16_t(bounds[0] >> 16), int16_t((bounds[3] + 0xffff) >> 16),
                       int16_t((bounds[2] + 0xffff) >> 16)};
    invalidate_canvas_rect_for_layer(c, nullptr, &outward, true, true);
}
