/*
 * Changes the zoom of the current canvas and brings its view, window and controls into line with
 * it. set_document_zoom rounds the wanted zoom to a logarithm and stores the zoom computed back
 * from that, so later code must read c->zoom and not the value it passed in. Fitting takes the
 * same path and then sizes the window from the held zoom. Zooms are 16.16 numbers, 65536 being 100
 * %.
 */
#include "AppShell/document_zoom.h"

#include <algorithm>
#include <cmath>

#include "AppShell/document_menus.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "AppShell/window_title.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/view_transform.h"
#include "DocumentWindows/zoom_tool.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_window_sizing.h"
#include "Platform/DAR32_14/dar_windows.h"

Rect front_document_port_rect{0, 0, 0, 0};

namespace {

// The zoom slider's range as 16.16 base-10 logarithms: 1 % to 1600 %.
constexpr int32_t kLogZoomMinimum = -0x20000;
// 0x13441 is 78913, and 78913 / 65536 is about 1.2041, the base-10 logarithm of 16.
constexpr int32_t kLogZoomMaximum = 0x13441;
constexpr int16_t kFirstZoomStep = -11, kLastZoomStep = 10;

// Rounds to the nearest 1/65536 of a decade, then clamps: 0x10000 gives 0, 0x8000 gives -19728,
// and a zoom above 16.0 gives the maximum.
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
    // The conversion relies on the port set above. The mapping must come before c->zoom changes,
    // so that the centre is the picture point that lay under the event in the old view.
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
    // Results from 0x8001 to 0x800F snap to one half; 0x8010 and up stay as computed.
    if (held > 0x8000 && held < 0x8010) held = 0x8000;
    c->zoom = held;
    if (window) position_scroll_bars(window);
    recenter_view(c);
    if (window) {
        update_scroll_bars(window);
        update_window_title(window, c);
        draw_document_window_frame(window);
    }
    redraw_element(kElementBrushDabPreview, false);
    zoom_changed_hook();
    update_zoom_level_element();
    // The zoom is part of the window title, which the Window menu lists.
    update_document_menus();
    update_last_effect_items();
}

int16_t zoom_level_index(Fixed zoom) {
    // The comparison is exact, without tolerance. Step -11 gives index 0, step 0 gives 11 and step
    // 10 gives 21.
    for (int16_t step = kFirstZoomStep; step <= kLastZoomStep; ++step)
        if (zoom_step_value(step) == zoom) return int16_t(step - kFirstZoomStep);
    return -kFirstZoomStep;
}

void update_zoom_level_element() {
    const canvas* c = current_canvas;
    set_element_short_value(kElementZoomFactor, c ? zoom_level_index(c->zoom) : int16_t(-kFirstZoomStep),
                            true);
}

void zoom_to_fit() {
    canvas* c = current_canvas;
    auto* window = c ? static_cast<layer_window*>(c->window) : nullptr;
    if (!window || c->height <= 0 || c->width <= 0) return;
    const int32_t height = c->content_rect.bottom - c->content_rect.top;
    const int32_t width = c->content_rect.right - c->content_rect.left;
    if (height <= 0 || width <= 0) return;
    // A picture that fits at 100 % stays at 100 %: fitting only ever zooms out.
    const double fit = std::min({double(width) / c->width, double(height) / c->height, 1.0});
    // For example, a picture 2000 wide and 1000 high in a 500 x 400 content area gives ratios 0.25
    // and 0.4; the smaller wins.
    set_document_zoom(static_cast<Fixed>(std::lround(fit * 65536.0)), nullptr);
    // A zoomed window keeps the size it has; any other then takes the picture's size.
    if (is_window_zoomed(window)) return;
    Rect port;
    get_window_port_rect(window, &port);
    const double zoom = c->zoom / 65536.0;
    // The part of the port outside the content area, as measured before the zoom change, is added
    // back around the scaled picture. With 16 extra each way, the example above gives a window of
    // 516 x 266.
    const int32_t bar_h = (port.bottom - port.top) - height, bar_w = (port.right - port.left) - width;
    const auto new_height = static_cast<int16_t>(std::lround(c->height * zoom) + bar_h);
    const auto new_width = static_cast<int16_t>(std::lround(c->width * zoom) + bar_w);
    if (std::max<int16_t>(new_height, 100) == port.bottom - port.top &&
        std::max<int16_t>(new_width, 100) == port.right - port.left)
        return;
    // A document window is never made smaller than 100 x 100 here.
    size_window(window, std::max<int16_t>(new_width, 100), std::max<int16_t>(new_height, 100));
    if (window_record* record = get_window_record(window)) document_window_resized(record);
}
