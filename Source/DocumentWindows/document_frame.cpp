#include "DocumentWindows/document_frame.h"

#include <initializer_list>

#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/marquee_outline_flag.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_windows.h"

const frame_insets document_frame_insets[2] = {{0, 0, 0, 0}, {34, 380, 34, 9}};

namespace {

constexpr int16_t kBarBand = 15;        // the scroll-bar band at the right and bottom
constexpr int16_t kTopButtons = 29;     // tracing paper and lighting buttons above the vertical bar
constexpr int16_t kBottomButtons = 238; // the button strip left of the horizontal bar
constexpr uint32_t kFrameGrey = 0x454546;

const frame_insets& insets_of(const canvas* c) {
    return document_frame_insets[c->is_brush_lab ? 1 : 0];
}

void place_bar(ControlHandle bar, int16_t h, int16_t v, int16_t width, int16_t height) {
    hide_control(bar);
    move_control(bar, h, v);
    resize_control(bar, width, height);
    show_control(bar);
}

// The maximum and value of one bar; only what changed is set.
void set_bar(ControlHandle bar, int32_t extent, int32_t visible_start, int32_t visible_end, int32_t scale) {
    const int32_t visible = static_cast<int16_t>(visible_end - visible_start);
    int32_t maximum = (extent - visible) / scale;
    if (maximum <= 0) maximum = 0;
    const auto value = static_cast<int16_t>(visible_start / scale);
    if (get_control_maximum(bar) != static_cast<int16_t>(maximum)) {
        set_control_maximum(bar, static_cast<int16_t>(maximum));
        set_control_value(bar, value);
    } else if (get_control_value(bar) != value) {
        set_control_value(bar, value);
    }
}

void draw_size_box(const Rect& port) {
    const Rect box{static_cast<int16_t>(port.bottom - kBarBand), static_cast<int16_t>(port.right - kBarBand),
                   port.bottom, port.right};
    frame_rect(&box);
}

} // namespace

void position_scroll_bars(layer_window* window) {
    canvas* c = document_of_window(window);
    if (!c) return;
    Rect port;
    get_window_port_rect(window, &port);
    const frame_insets& in = insets_of(c);
    const int16_t m = c->is_brush_lab ? 0 : 1;
    int32_t height, width;
    if (screen_mode_on && window == screen_mode_window) {
        height = port.bottom - port.top;
        width = port.right - port.left;
    } else {
        ControlHandle horizontal, vertical;
        find_document_scroll_bars(window, &horizontal, &vertical);
        if (!horizontal || !vertical) return;
        const int16_t thickness = c->is_brush_lab ? 15 : 16;
        place_bar(vertical, static_cast<int16_t>(port.right - in.right - 15),
                  static_cast<int16_t>(port.top + in.top + kTopButtons * m), thickness,
                  static_cast<int16_t>(port.bottom - port.top - in.bottom - in.top - kTopButtons * m - 15));
        place_bar(horizontal, static_cast<int16_t>(port.left + in.left + kBottomButtons * m),
                  static_cast<int16_t>(port.bottom - in.bottom - 15),
                  static_cast<int16_t>(port.right - port.left - in.right - kBottomButtons * m - in.left - 15),
                  thickness);
        height = port.bottom - port.top - in.top - in.bottom - kBarBand;
        width = port.right - port.left - in.left - in.right - kBarBand;
    }
    c->content_rect =
        Rect{in.top, in.left, static_cast<int16_t>(in.top + height), static_cast<int16_t>(in.left + width)};
    c->view_anchor[0] = static_cast<int32_t>((int64_t{in.left * 2 + width} << 16) / 2);
    c->view_anchor[1] = static_cast<int32_t>((int64_t{in.top * 2 + height} << 16) / 2);
    rebuild_canvas_view(c);
    update_picture_window_rect(c);
    saved_port keep;
    set_port(window);
    set_clip_rect(&port);
}

void update_scroll_bars(layer_window* window) {
    const canvas* c = document_of_window(window);
    if (!c) return;
    ControlHandle horizontal, vertical;
    find_document_scroll_bars(window, &horizontal, &vertical);
    if (!horizontal || !vertical) return;
    // The scale is at least 1 once the scroll space is set; a canvas never given one scrolls by pixels.
    const int32_t scale = c->scroll_scale > 0 ? c->scroll_scale : 1;
    set_bar(vertical, c->view_height, c->visible_top, c->visible_bottom, scale);
    set_bar(horizontal, c->view_width, c->visible_left, c->visible_right, scale);
}

void update_view_geometry(canvas* c, bool invalidate) {
    rebuild_canvas_view(c);
    set_scroll_space(c);
    const int32_t height = c->content_rect.bottom - c->content_rect.top;
    const int32_t width = c->content_rect.right - c->content_rect.left;
    const LongPoint centre = picture_to_scroll_point(c, FixedPoint{c->view_centre[0], c->view_centre[1]});
    c->visible_top = centre.v - height / 2;
    if (c->visible_top < 0) c->visible_top = 0;
    c->visible_left = centre.h - width / 2;
    if (c->visible_left < 0) c->visible_left = 0;
    c->visible_bottom = c->visible_top + height;
    if (c->visible_bottom > c->view_height) {
        c->visible_bottom = c->view_height;
        c->visible_top = c->view_height - height;
    }
    c->visible_right = c->visible_left + width;
    if (c->visible_right > c->view_width) {
        c->visible_right = c->view_width;
        c->visible_left = c->view_width - width;
    }
    update_picture_window_rect(c);
    auto* window = static_cast<layer_window*>(c->window);
    if (invalidate && window) {
        Rect area;
        get_window_port_rect(window, &area);
        if (c->is_brush_lab) {
            const frame_insets& in = document_frame_insets[1];
            area.top = static_cast<int16_t>(area.top + in.top);
            area.left = static_cast<int16_t>(area.left + in.left);
            area.bottom = static_cast<int16_t>(area.bottom - in.bottom);
            area.right = static_cast<int16_t>(area.right - in.right);
        }
        invalidate_window_rect(window, &area);
    }
    c->op_rect_window = picture_rect_to_window_rect(c, &c->op_rect);
}

void recenter_view(canvas* c) {
    update_view_geometry(c, true);
    invalidate_marquee();
}

void draw_document_window_frame(layer_window* window) {
    if (screen_mode_on || !window) return;
    const canvas* c = document_of_window(window);
    saved_port keep;
    set_port(window);
    Rect port;
    get_window_port_rect(window, &port);
    const bool ordinary = !c || !c->is_brush_lab;
    ControlHandle horizontal, vertical;
    find_document_scroll_bars(window, &horizontal, &vertical);
    const bool active = is_window_highlighted(window);
    for (ControlHandle bar : {horizontal, vertical}) {
        if (!bar) continue;
        set_control_highlight(bar, active ? 0 : 255);
        draw_control(bar);
    }
    set_fore_color24(0x000000);
    if (active || ordinary) draw_size_box(port);
    if (!active || !ordinary) return;
    set_fore_color24(kFrameGrey);
    move_to(port.left, static_cast<int16_t>(port.bottom - kBarBand));
    line_to(static_cast<int16_t>(port.left + kBottomButtons), static_cast<int16_t>(port.bottom - kBarBand));
    move_to(static_cast<int16_t>(port.right - kBarBand), port.top);
    line_to(static_cast<int16_t>(port.right - kBarBand), static_cast<int16_t>(port.top + 28));
    set_fore_color24(0x000000);
}

void zoom_changed_hook() {}
