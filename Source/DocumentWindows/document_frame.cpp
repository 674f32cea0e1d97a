/*
 * Lays out and draws the frame around a document's canvas, and turns presses on it into tool
 * actions or scrolling. position_scroll_bars derives the content rectangle from the window size;
 * update_view_geometry works out from it which part of the scroll space is visible, and
 * update_scroll_bars copies that to the bars. Drawing and hit testing share the same rectangle
 * helpers, so a button is pressed where it is drawn. A press on a bar leaves its part, step and
 * last value in globals, because the tracking callback receives only the control and the part.
 */
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/drawing_mode_chooser.h"

#include <initializer_list>

#include <algorithm>

#include "Base/general_prefs.h"
#include "Controls/window_record.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/navigator.h"
#include "DocumentWindows/zoom_controls.h"
#include "Controls/custom_slider.h"
#include "DocumentWindows/document_window_handlers.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/view_scrolling.h"
#include "DocumentWindows/view_transform.h"
#include "Effects/marquee_outline_flag.h"
#include "Network/network_session.h"
#include "Palettes/palette_windows.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_picture_player.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"
#include "Platform/DAR32_14/dar_windows.h"

// Entry 0 is for ordinary windows, whose canvas reaches the window edges apart from the bar bands;
// entry 1 is for the brush lab.
const frame_insets document_frame_insets[2] = {{0, 0, 0, 0}, {34, 380, 34, 9}};

namespace {

constexpr int16_t kBarBand = 15;        // the scroll-bar band at the right and bottom
constexpr int16_t kTopButtons = 29;     // tracing paper and lighting buttons above the vertical bar
constexpr int16_t kBottomButtons = 238; // the button strip left of the horizontal bar
constexpr uint32_t kFrameGrey = 0x454546;
constexpr int16_t kButtonSlot = 17;    // the bottom-left buttons follow one another at this pitch
constexpr int16_t kButtonSize = 14;    // the buttons' height, and the top-right buttons' width
constexpr int16_t kVerticalBarRef = 2; // reference value of the vertical scroll bar
constexpr int16_t kEditRefused = 521;  // the networked session does not allow editing

// Pictures of the frame buttons in the program's resource file.
constexpr int16_t kPictModeAll = 20, kPictModeLimited = 21, kPictModeLimited2 = 22;
constexpr int16_t kPictZoomIcon = 26, kPictTracing = 27, kPictLightingOff = 31, kPictLightingOn = 32;
constexpr int16_t kPictNavigator = 199;

// Cursor ids of the brush cursor choice, by the preference's value.
constexpr int16_t kBrushCursorIds[9] = {128, 213, 132, 130, 135, 129, 134, 131, 133};

// The scroll bar being tracked: the part pressed, the step per action (bar units) and the bar's value
// the view last followed.
int16_t g_track_part = 0;
// Counted in bar units, so scroll_bar_action multiplies by the canvas's scroll scale to get
// pixels.
int16_t g_track_step = 0;
int16_t g_track_last = 0;

// Both choices start at 2 and live in memory only; their setters store what they are given without
// a range check.
int16_t g_selection_mode_choice = 2;
int16_t g_wand_mode_choice = 2;

// The right and bottom edges lie outside, so a point on the border of two touching rectangles
// belongs to one of them.
bool contains(const Rect& r, Point p) {
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}


// The first of three slots along the bottom. With the port and inset at 0 they span 1 to 17, 18 to
// 34 and 35 to 51, and the zoom area begins at 52.
Rect mode_button_rect(const Rect& port, const frame_insets& in) {
    return Rect{static_cast<int16_t>(port.bottom - kButtonSize),
                static_cast<int16_t>(port.left + in.left + 1), port.bottom,
                static_cast<int16_t>(port.left + in.left + 1 + 16)};
}

// The pitch is one more than the width of 16, which leaves a free column for the dividing line.
Rect next_slot(const Rect& r) {
    return Rect{r.top, static_cast<int16_t>(r.left + kButtonSlot), r.bottom,
                static_cast<int16_t>(r.right + kButtonSlot)};
}

Rect tracing_button_rect(const Rect& port) {
    return Rect{port.top, static_cast<int16_t>(port.right - kButtonSize),
                static_cast<int16_t>(port.top + kButtonSize), port.right};
}

// Starts at 15 so that row 14, just under the tracing paper button, stays free for the line
// between them.
Rect lighting_button_rect(const Rect& port) {
    return Rect{static_cast<int16_t>(port.top + 15), static_cast<int16_t>(port.right - kButtonSize),
                static_cast<int16_t>(port.top + 29), port.right};
}

// The brush lab measures the area from the bottom right corner, an ordinary window from the bottom
// left past the button slots.
Rect zoom_area_rect(const Rect& port, const frame_insets& in, bool lab) {
    if (lab)
        return Rect{static_cast<int16_t>(port.bottom - 22), static_cast<int16_t>(port.right - 181),
                    static_cast<int16_t>(port.bottom - 11), static_cast<int16_t>(port.right - 9)};
    return Rect{static_cast<int16_t>(port.bottom - kButtonSize),
                static_cast<int16_t>(port.left + in.left + 52), port.bottom,
                static_cast<int16_t>(port.left + in.left + 240)};
}

// Draws the bottom-left and top-right buttons of an ordinary document window.
void draw_frame_buttons(const canvas* c, const Rect& port, const frame_insets& in) {
    Rect r = mode_button_rect(port, in);
    int16_t mode = kPictModeAll;
    // Without a canvas, or with drawing not limited, the first picture stands; otherwise the flag
    // picks between the two limited ones.
    if (c && c->drawing_limited) mode = c->drawing_outside_selection ? kPictModeLimited2 : kPictModeLimited;
    // After the two passes r stands on the third slot, where the zoom icon goes.
    for (int16_t id : {mode, kPictNavigator}) {
        draw_button_picture(id, r);
        set_fore_color24(0x000000);
        move_to(r.right, static_cast<int16_t>(port.bottom - kBarBand));
        line_to(r.right, port.bottom);
        r = next_slot(r);
    }
    draw_button_picture(kPictZoomIcon, r);
    draw_button_picture(kPictTracing, tracing_button_rect(port));
    set_fore_color24(0x000000);
    move_to(static_cast<int16_t>(port.right - kButtonSize), static_cast<int16_t>(port.top + kButtonSize));
    line_to(static_cast<int16_t>(port.right - 1), static_cast<int16_t>(port.top + kButtonSize));
    // The lit picture needs both lighting and a shown impasto; either one off shows the button as
    // off.
    const bool lit = c && c->lighting && c->impasto_shown;
    draw_button_picture(lit ? kPictLightingOn : kPictLightingOff, lighting_button_rect(port));
}

const frame_insets& insets_of(const canvas* c) {
    return document_frame_insets[c->is_brush_lab ? 1 : 0];
}

void place_bar(ControlHandle bar, int16_t h, int16_t v, int16_t width, int16_t height) {
    // Hidden while it moves and changes size, so that the bar is not shown at the places in
    // between.
    hide_control(bar);
    move_control(bar, h, v);
    resize_control(bar, width, height);
    show_control(bar);
}

// The maximum and value of one bar; only what changed is set.
void set_bar(ControlHandle bar, int32_t extent, int32_t visible_start, int32_t visible_end, int32_t scale) {
    // Pixels are divided by the scale so that large views fit the bar's 16-bit values. An extent
    // of 100000 with 1000 visible at scale 4 gives a maximum of 24750, and a start of 50000 a
    // value of 12500.
    const int32_t visible = static_cast<int16_t>(visible_end - visible_start);
    int32_t maximum = (extent - visible) / scale;
    // A view that fits entirely gets a maximum of 0, which leaves the bar nothing to scroll.
    if (maximum <= 0) maximum = 0;
    const auto value = static_cast<int16_t>(visible_start / scale);
    if (get_control_maximum(bar) != static_cast<int16_t>(maximum)) {
        // The value is set again whenever the maximum changes, since the control may have pulled
        // the old value into its new range.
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

// Turns the picture into pixels and copies them to the current port at the rectangle's corner. A
// missing resource or an unreadable frame draws nothing.
void draw_button_picture(int16_t id, const Rect& r) {
    Handle pict = get_resource(four_cc("PICT"), id);
    if (!pict) return;
    Rect frame{};
    if (picture_frame(pict, &frame)) {
        const int16_t rows = static_cast<int16_t>(frame.bottom - frame.top);
        const int16_t columns = static_cast<int16_t>(frame.right - frame.left);
        // The pixel buffer is a fixed 64 by 64 array on the stack, so larger pictures have to be
        // turned away before anything is written to it.
        if (rows > 0 && columns > 0 && rows <= 64 && columns <= 64) {
            uint32_t pixels[64 * 64];
            if (!picture_to_pixels(pict, pixels, rows, columns)) {
                // Any other picture is played over white paper.
                std::fill(pixels, pixels + rows * columns, 0x00FFFFFFu);
                picture_port port{pixels, Rect{0, 0, rows, columns}};
                draw_picture(reinterpret_cast<const uint8_t*>(*pict), get_handle_size(pict),
                             Rect{0, 0, rows, columns}, port);
            }
            copy_pixels_to_port(pixels, std::min<int16_t>(rows, static_cast<int16_t>(r.bottom - r.top)),
                                    std::min<int16_t>(columns, static_cast<int16_t>(r.right - r.left)),
                                    r.left, r.top);
        }
    }
    // Reached for pictures that were turned away too, so a resource that was found is released on
    // all paths.
    release_resource(pict);
}

// Places the bars, then sets the content rectangle and the view anchor that go with them. Call it
// when the window's size or screen mode changes; a window missing either bar is left as it was
// unless it is the screen mode window.
void position_scroll_bars(layer_window* window) {
    canvas* c = document_of_window(window);
    if (!c) return;
    Rect port;
    get_window_port_rect(window, &port);
    const frame_insets& in = insets_of(c);
    // Zero for the brush lab, which removes the room kept for the ordinary window's button strips.
    const int16_t m = c->is_brush_lab ? 0 : 1;
    int32_t height, width;
    // The screen mode window has no bars to make room for, so the whole port counts as content.
    if (screen_mode_on && window == screen_mode_window) {
        height = port.bottom - port.top;
        width = port.right - port.left;
    } else {
        ControlHandle horizontal, vertical;
        find_document_scroll_bars(window, &horizontal, &vertical);
        if (!horizontal || !vertical) return;
        const int16_t thickness = c->is_brush_lab ? 15 : 16;
        // In a port 600 wide and 400 high an ordinary vertical bar starts at 585, 29 and is 356
        // long, ending at 385 where the size box begins. Being 16 thick, its outer edge falls one
        // pixel beyond the port.
        place_bar(vertical, static_cast<int16_t>(port.right - in.right - 15),
                  static_cast<int16_t>(port.top + in.top + kTopButtons * m), thickness,
                  static_cast<int16_t>(port.bottom - port.top - in.bottom - in.top - kTopButtons * m - 15));
        // In the same port the horizontal bar runs from 238 for 347 pixels and meets the size box
        // at 585.
        place_bar(horizontal, static_cast<int16_t>(port.left + in.left + kBottomButtons * m),
                  static_cast<int16_t>(port.bottom - in.bottom - 15),
                  static_cast<int16_t>(port.right - port.left - in.right - kBottomButtons * m - in.left - 15),
                  thickness);
        height = port.bottom - port.top - in.top - in.bottom - kBarBand;
        width = port.right - port.left - in.left - in.right - kBarBand;
        if (!c->is_brush_lab)
            move_zoom_slider(static_cast<custom_slider*>(c->zoom_slider),
                             static_cast<int16_t>(port.left + 56), static_cast<int16_t>(port.bottom - 10));
    }
    c->content_rect =
        Rect{in.top, in.left, static_cast<int16_t>(in.top + height), static_cast<int16_t>(in.left + width)};
    // The middle of the content in 16.16. Shifting before halving keeps the half pixel, so a width
    // of 585 without insets gives 292.5; 64 bits keep the shift from overflowing.
    c->view_anchor[0] = static_cast<int32_t>((int64_t{in.left * 2 + width} << 16) / 2);
    c->view_anchor[1] = static_cast<int32_t>((int64_t{in.top * 2 + height} << 16) / 2);
    rebuild_canvas_view(c);
    update_picture_window_rect(c);
    saved_port keep;
    set_port(window);
    set_clip_rect(&port);
}

// Shows the visible edges stored by update_view_geometry, so it has to run after that one to
// follow a changed view.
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

// Recomputes the visible part of the scroll space around view_centre, which is left unchanged even
// when the edges are clamped.
void update_view_geometry(canvas* c, bool invalidate) {
    rebuild_canvas_view(c);
    // The scroll space has to be current before the centre is converted into it.
    set_scroll_space(c);
    const int32_t height = c->content_rect.bottom - c->content_rect.top;
    const int32_t width = c->content_rect.right - c->content_rect.left;
    const LongPoint centre = picture_to_scroll_point(c, FixedPoint{c->view_centre[0], c->view_centre[1]});
    // With 400 rows of content in a view of 1000, a centre at 150 gives -50 and is held at 0,
    // while a centre at 900 gives 700 to 1100 and is pulled back to 600 to 1000. The far edge is
    // checked last and wins.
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
        // In the brush lab just the canvas area inside the insets is invalidated, so the controls
        // around it are not repainted when the view changes.
        if (c->is_brush_lab) {
            const frame_insets& in = document_frame_insets[1];
            area.top = static_cast<int16_t>(area.top + in.top);
            area.left = static_cast<int16_t>(area.left + in.left);
            area.bottom = static_cast<int16_t>(area.bottom - in.bottom);
            area.right = static_cast<int16_t>(area.right - in.right);
        }
        invalidate_window_rect(window, &area);
    }
    // This window rectangle is a stored conversion of op_rect and goes stale whenever the view
    // moves.
    c->op_rect_window = picture_rect_to_window_rect(c, &c->op_rect);
}

void recenter_view(canvas* c) {
    update_view_geometry(c, true);
    invalidate_marquee();
}

// Draws the bars and, for an active window, the zoom controls and buttons. In screen mode there is
// no frame and nothing is drawn.
void draw_document_window_frame(layer_window* window) {
    if (screen_mode_on || !window) return;
    const canvas* c = document_of_window(window);
    saved_port keep;
    set_port(window);
    Rect port;
    get_window_port_rect(window, &port);
    // A window without a canvas is framed like an ordinary one, which is why c is tested again
    // below.
    const bool ordinary = !c || !c->is_brush_lab;
    ControlHandle horizontal, vertical;
    find_document_scroll_bars(window, &horizontal, &vertical);
    const bool active = is_window_highlighted(window);
    for (ControlHandle bar : {horizontal, vertical}) {
        if (!bar) continue;
        // Highlight 255 is the Toolbox value for an inactive control, 0 for a normal one.
        set_control_highlight(bar, active ? 0 : 255);
        draw_control(bar);
    }
    set_fore_color24(0x000000);
    if (active || ordinary) draw_size_box(port);
    if (!active) return;
    if (c && ordinary && c->zoom_slider) sync_slider(static_cast<custom_slider*>(c->zoom_slider));
    if (c && c->zoom_edit) draw_zoom_field(const_cast<canvas*>(c));
    // The buttons and lines go to the current port, so it is set again after the slider and the
    // zoom field have been drawn.
    set_port(window);
    if (!ordinary) return;
    draw_frame_buttons(c, port, document_frame_insets[0]);
    set_fore_color24(kFrameGrey);
    move_to(port.left, static_cast<int16_t>(port.bottom - kBarBand));
    line_to(static_cast<int16_t>(port.left + kBottomButtons), static_cast<int16_t>(port.bottom - kBarBand));
    move_to(static_cast<int16_t>(port.right - kBarBand), port.top);
    line_to(static_cast<int16_t>(port.right - kBarBand), static_cast<int16_t>(port.top + 28));
    // The grey would otherwise stay behind as the port's colour for whatever is drawn next.
    set_fore_color24(0x000000);
}

void zoom_changed_hook() {}

// Tries the buttons, then the zoom area, then the scroll bars, and stops at the first that takes
// the press. The brush lab has just the zoom area and the bars.
void document_frame_click(event_record* event) {
    layer_window* window = current_document_window;
    canvas* c = document_of_window(window);
    if (!event || !c) return;
    saved_port keep;
    set_port(window);
    const Point local = event->where;
    Rect port;
    get_window_port_rect(window, &port);
    const bool lab = c->is_brush_lab != 0;
    const frame_insets& in = insets_of(c);
    if (!lab) {
        const Rect mode = mode_button_rect(port, in);
        if (contains(mode, local)) {
            if (can_edit_in_session())
                run_drawing_mode_chooser();
            else
                report_error(kEditRefused);
            return;
        }
        if (contains(next_slot(mode), local)) {
            run_navigator();
            return;
        }
    }
    if (contains(zoom_area_rect(port, in, lab), local)) {
        // The zoom field and slider take the keys and the mouse from here on.
        clear_palette_text_focus();
        (void)zoom_area_press(local, event->modifiers);
        return;
    }
    if (!lab && contains(tracing_button_rect(port), local)) {
        tracing_button_press(event, tracing_button_rect(port));
        return;
    }
    if (!lab && contains(lighting_button_rect(port), local)) {
        toggle_impasto_lighting();
        return;
    }

    ControlHandle bar = nullptr;
    const int16_t part = find_control(local, window, &bar);
    // Other controls in the window, and a press on no control, end here.
    if (part <= 0 || !bar || bar->definition != scroll_bar_definition) return;
    // The content's length along the bar's axis, from which the page step is derived.
    const int32_t extent = get_control_reference(bar) == kVerticalBarRef
                               ? c->content_rect.bottom - c->content_rect.top
                               : c->content_rect.right - c->content_rect.left;
    if (part != in_up_button && part != in_down_button && part != in_page_up && part != in_page_down &&
        part != in_thumb)
        return;
    g_track_part = part;
    // Read before tracking starts, so that a thumb drag is measured from the value the view shows
    // now.
    g_track_last = get_control_value(bar);
    g_track_step = scroll_step_for_part(part, extent);
    // The thumb is tracked without a callback and the view follows once, on release: the step is
    // 0, so the action takes the value the thumb was left at. Arrows and page areas scroll
    // repeatedly while held.
    if (part == in_thumb) {
        (void)track_scroll_bar(bar, local, nullptr);
        scroll_bar_action(bar, in_thumb);
    } else {
        (void)track_scroll_bar(bar, local, scroll_bar_action);
    }
    // With the part back at 0 a stray call of scroll_bar_action does nothing.
    g_track_part = 0;
}

// Steps are in bar units: 8 for an arrow, half the extent for a page but at least 16, and 0 for
// the thumb. At a scroll scale of 4 an arrow moves the view 32 pixels.
int16_t scroll_step_for_part(int16_t part, int32_t extent) {
    switch (part) {
    case in_up_button:
        return -8;
    case in_down_button:
        return 8;
    // Halved toward minus infinity: an extent of 41 pages up by -21.
    case in_page_up:
        return static_cast<int16_t>(std::min<int32_t>(-extent >> 1, -16));
    case in_page_down:
        // Rounded toward zero, so an extent of 41 pages down by 20, and one of 20 uses the minimum
        // of 16.
        return static_cast<int16_t>(std::max<int32_t>(extent / 2, 16));
    default:
        return 0;
    }
}

void scroll_bar_action(ControlHandle control, int16_t part) {
    // Part 0 means the pointer has left the part that was pressed, and scrolling pauses until it
    // comes back.
    if (!control || part == 0 || part != g_track_part) return;
    layer_window* window = control->owner;
    canvas* c = document_of_window(window);
    if (!c) return;
    // Added in 32 bits and clamped to the bar's range before narrowing, so a step near the end
    // cannot wrap.
    const int32_t wanted = int32_t{get_control_value(control)} + g_track_step;
    const auto value = static_cast<int16_t>(
        std::clamp<int32_t>(wanted, get_control_minimum(control), get_control_maximum(control)));
    // At the end of the range, or after a thumb press without movement, there is nothing to scroll
    // or redraw.
    if (value == g_track_last) return;
    set_control_value(control, value);
    // Scrolls by the change actually made, which at the end of the range is less than the step.
    const int32_t pixels = (int32_t{value} - g_track_last) * std::max<int16_t>(c->scroll_scale, 1);
    if (get_control_reference(control) == kVerticalBarRef)
        scroll_canvas_view(window, c, 0, pixels);
    else
        scroll_canvas_view(window, c, pixels, 0);
    g_track_last = value;
    // Drawn at once, since tracking holds control until the button is released.
    redraw_document_window_now(window);
}

// Gives the canvas part of the current document window as a region: 0 when there is none, 1 when
// the pointer is outside it and 2 when it is inside.
int16_t document_cursor_region(window_record* record, Point local, bool in_this_window, RgnHandle out) {
    if (!record || !record->window || record->window != current_document_window) return 0;
    Rect area;
    get_window_port_rect(record->window, &area);
    area.bottom = static_cast<int16_t>(area.bottom - kBarBand);
    area.right = static_cast<int16_t>(area.right - kBarBand);
    if (!out) return 0;
    rect_region(out, &area);
    // Parts covered by other windows are taken out of the region. The test for 2 uses the plain
    // rectangle, so it relies on in_this_window to tell whether the pointer is over this window.
    sect_region(out, get_window_visible_region(record->window), out);
    if (is_empty_region(out)) return 0;
    return in_this_window && contains(area, local) ? 2 : 1;
}

// Brings a document forward but keeps it behind the floating windows, then puts its record at the
// same place in the record list.
void bring_document_window_to_front(layer_window* window) {
    if (!window) return;
    WindowPtr floating = backmost_toggle_window_before_documents();
    if (!floating) {
        bring_window_to_front(window);
    } else if (floating->next != window) {
        send_window_behind(window, floating);
        draw_document_window_frame(window);
    }
    set_port(window);
    // The records keep the windows' front-to-back order.
    window_record* record = get_window_record(window);
    window_record* head = window_list_head();
    if (!record || !head) return;
    // Unlinked first, so the search below cannot meet the record itself as the front document.
    record->remove(record, record);
    for (window_record* r = head->next; r != head; r = r->next) {
        // Inserting ahead of the first document record makes this one the frontmost document,
        // while records of other kinds before it keep their place.
        if (r->kind_flags & wr_kind_document) {
            record->insert_after(record, r->prev, record);
            return;
        }
    }
    // With no other document the record goes to the end of the circular list, just ahead of its
    // head.
    record->insert_after(record, head->prev, record);
}

void invalidate_all_document_windows() {
    for (canvas* c : open_document_list()) {
        auto* window = static_cast<layer_window*>(c->window);
        // An open document need not have a window.
        if (!window) continue;
        Rect all;
        get_window_port_rect(window, &all);
        invalidate_window_rect(window, &all);
    }
}

int16_t brush_cursor_id(int32_t choice) {
    if (choice < 0 || choice > 8) choice = 0;
    return kBrushCursorIds[choice];
}

// A stored choice outside 0 to 8 is replaced by 0 in the preferences as well, so a value of 9
// shows cursor 128 and is corrected for later reads.
void set_brush_cursor() {
    int32_t choice = general_prefs.u16(prefs_offset::brush_cursor);
    if (choice < 0 || choice > 8) {
        choice = 0;
        general_prefs.set_u16(prefs_offset::brush_cursor, 0);
    }
    set_cursor_by_id(brush_cursor_id(choice), true);
}

void erase_stroke_marker_for_brush_tools() {
    // The stroke driver keeps no position marker on the canvas yet; brush kinds have nothing to erase.
}

// Clamped on reading as well as on writing, so a stored value outside the range still gives an
// opacity from 0 to 1.
double get_tracing_paper_opacity() {
    return std::clamp<double>(general_prefs.f32(prefs_offset::overlay_opacity), 0.0, 1.0);
}
void set_tracing_paper_opacity(double opacity) {
    general_prefs.set_f32(prefs_offset::overlay_opacity, static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}
void set_selection_mode_choice(int16_t choice) {
    g_selection_mode_choice = choice;
}
int16_t get_selection_mode_choice() {
    return g_selection_mode_choice;
}
void set_wand_mode_choice(int16_t choice) {
    g_wand_mode_choice = choice;
}
int16_t get_wand_mode_choice() {
    return g_wand_mode_choice;
}
