#include "Color/colour_sampling.h"

#include "Color/current_colors.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

canvas* g_sampled = nullptr;

// The composite colour under a window point; outside the picture the colour stays as it is.
void sample_at(Point window) {
    canvas* doc = g_sampled;
    if (!doc) return;
    const Point p = map_window_to_picture_short(doc, window);
    if (p.h < 0 || p.v < 0 || p.h >= doc->width || p.v >= doc->height) return;
    set_primary_and_secondary_colors(get_composite_pixel(doc, p.h, p.v) & 0x00FFFFFFu, secondary_color());
}

void sample_under_mouse() {
    if (!g_sampled || !g_sampled->window) return;
    saved_port keep;
    set_port(static_cast<layer_window*>(g_sampled->window));
    Point now{};
    get_mouse(&now);
    sample_at(now);
}

} // namespace

void colour_sample_press(event_record* event, canvas* doc, bool multi_colour) {
    (void)multi_colour;
    if (!event || !doc) return;
    g_sampled = doc;
    sample_at(event->where);
}

void colour_sample_continue(event_record* event, bool multi_colour) {
    (void)event;
    (void)multi_colour;
    sample_under_mouse();
}

void colour_sample_end(event_record* event, bool multi_colour) {
    (void)event;
    (void)multi_colour;
    sample_under_mouse();
    g_sampled = nullptr;
}

bool colour_sampling_active() {
    return g_sampled != nullptr;
}
