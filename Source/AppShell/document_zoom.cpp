#include "AppShell/document_zoom.h"

#include <algorithm>
#include <cmath>

#include "AppShell/current_document.h"
#include "AppShell/menu_choice.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

Rect front_document_port_rect{0, 0, 0, 0};

namespace {

// The zoom slider's range as 16.16 base-10 logarithms: 1 % to 1600 %.
constexpr int32_t kLogZoomMinimum = -0x20000;
constexpr int32_t kLogZoomMaximum = 0x13441;
constexpr int16_t kZoomElement = 23;

int32_t log_zoom_of(Fixed zoom) {
    // A zoom of 0 or less has no logarithm; it stands for the smallest zoom.
    if (zoom <= 0) return kLogZoomMinimum;
    const double log_zoom = std::round(std::log10(zoom / 65536.0) * 65536.0);
    return static_cast<int32_t>(std::clamp<double>(log_zoom, kLogZoomMinimum, kLogZoomMaximum));
}

} // namespace

void set_document_zoom(Fixed zoom, const event_record* event) {
    canvas* c = current_canvas;
    if (!c) return;
    auto* window = static_cast<layer_window*>(c->window);
    front_document_port_rect = Rect{0, 0, 0, 0};
    if (window) {
        set_port(window);
        get_window_port_rect(window, &front_document_port_rect);
    }
    if (event && window) {
        Point local = event->where;
        global_to_local(&local);
        const FixedPoint centre = map_window_to_picture(c, local);
        c->view_centre[0] = centre.h;
        c->view_centre[1] = centre.v;
    }
    if (window) set_clip_rect(&front_document_port_rect);
    c->zoom_log = log_zoom_of(zoom);
    Fixed held = static_cast<Fixed>(std::lround(std::pow(10.0, c->zoom_log / 65536.0) * 65536.0));
    if (held > 0x8000 && held < 0x8010) held = 0x8000;
    c->zoom = held;
    if (window) position_scroll_bars(window);
    recenter_view(c);
    if (window) {
        update_scroll_bars(window);
        draw_document_window_frame(window);
    }
    redraw_element(kZoomElement, false);
    zoom_changed_hook();
    update_last_effect_items();
}
