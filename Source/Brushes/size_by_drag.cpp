/*
 * Follows a drag with a grey circle around the press point and turns the final distance into the
 * brush size. The loop redraws only when the rounded distance changes; after the release the
 * circle is erased, the distance is converted through the zoom, and the size is set, recorded and
 * built. A release on the start point changes no size and records nothing.
 */
#include "Brushes/size_by_drag.h"

#include <algorithm>
#include <cmath>

#include "Base/user_abort.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_build.h"
#include "Brushes/brush_variant.h"
#include "Brushes/dab_preview.h"
#include "Brushes/variant_swap.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/script_token.h"

namespace {
constexpr int16_t kReleased = 2;
constexpr uint16_t kRadiusSlot = 105;
constexpr double kSmallestSize = 1.0;
constexpr double kLargestSize = 750.0;

int16_t rounded_distance(Point a, Point b) {
    const double dh = double(b.h) - a.h, dv = double(b.v) - a.v;
    // Rounds halves up and caps at the largest int16_t: offsets of 3 and 4 give 5.
    return int16_t(std::min(32767.0, std::floor(std::sqrt(dh * dh + dv * dv) + 0.5)));
}

void frame_circle(Point centre, int16_t radius) {
    // Radius 0 draws nothing, so the first pass of the drag has no earlier circle to erase.
    if (radius <= 0) return;
    const Rect r{int16_t(centre.v - radius), int16_t(centre.h - radius), int16_t(centre.v + radius),
                 int16_t(centre.h + radius)};
    frame_oval(&r);
}
} // namespace

double size_from_drag_distance(int32_t distance, int32_t zoom) {
    if (distance <= 0) return 0.0;
    // A zoom of 65536 is 1:1; at 131072 a drag of 50 gives 25. A zoom not above 0 counts as 1:1.
    const double inverse = zoom > 0 ? 65536.0 / zoom : 1.0;
    return std::clamp(distance * inverse, kSmallestSize, kLargestSize);
}

bool size_by_drag(Point start) {
    WindowPtr front = get_front_window();
    GrafPtr port = front ? static_cast<GrafPtr>(front) : get_port();
    saved_port keep;
    if (port) set_port(port);
    const int16_t mode = get_pen_mode();
    // Exclusive-or lets a second drawing erase the first, so shown must always hold the radius now
    // on screen.
    pen_mode(pen_mode_xor);
    pen_pattern_grey(true);
    int16_t shown = 0;
    Point at = start;
    for (;;) {
        int16_t result = 0;
        wait_mouse_change(port, &at, &result);
        const int16_t distance = rounded_distance(start, at);
        if (distance != shown) {
            frame_circle(start, shown); // drawn twice, the circle is gone
            frame_circle(start, distance);
            shown = distance;
        }
        if (result == kReleased) break;
    }
    // Erases the last circle; this has to come before the pen mode and pattern are put back.
    frame_circle(start, shown);
    pen_pattern_grey(false);
    pen_mode(mode);
    const double size = size_from_drag_distance(rounded_distance(start, at), current_dab_zoom());
    if (size <= 0.0) return false;
    VariantSwap* swap = get_preview_variant_swap();
    set_brush_size(int32_t(size * 65536.0), swap && swap->target ? 1 : 0);
    // The radius is read back from the current variant, so the record holds what was set there and
    // not the raw drag size.
    record_long_value(kRadiusSlot, int32_t(double(current_variant.radius) * 65536.0));
    build_brush_if_needed();
    return true;
}
