#include "Color/color_element_procs.h"

#include "Color/apply_current_color.h"
#include "Color/color_command_writer.h"
#include "Color/color_display_modes.h"
#include "Color/color_set_commands.h"
#include "Color/color_set_grid.h"
#include "Color/colour_palette_geometry.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "ColorManagement/printable_colors.h"
#include "Base/current_document.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Selections/channel_entry.h"
#include "Shapes/shape_colors.h"
#include "Controls/element_ids.h"
#include "Controls/element_roles.h"
#include "Controls/ui_elements.h"

ControlHandle underpainting_style_popup = nullptr;
ControlHandle edge_effect_type_popup = nullptr;

namespace {

// While the primary colour is dragged on the ring, strip or triangle, the Current Color swatch shows the
// new colour on its left and the colour the drag started from on its right.
bool g_primary_dragged = false;
uint32_t g_drag_start_color = 0;

uint32_t shown(uint32_t colour) {
    return mask_channel_is_current() ? (colour & 0xFF) * 0x010101u : colour & 0x00FFFFFFu;
}

void fill(GrafPtr target, int32_t top, int32_t left, int32_t bottom, int32_t right, uint32_t colour) {
    if (bottom <= top || right <= left) return;
    const Rect r{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
    paint_program_rect(target, &r, colour);
}

// A swatch with its black frame: two pixels wide for the edited colour's, one for the other's.
void draw_framed_swatch(GrafPtr target, const Rect& a, bool edited, uint32_t colour, bool split,
                        uint32_t split_colour) {
    const int32_t frame = edited ? 2 : 1;
    paint_program_rect(target, &a, 0);
    const int32_t top = a.top + frame, left = a.left + frame, bottom = a.bottom - frame,
                  right = a.right - frame;
    if (!split) {
        fill(target, top, left, bottom, right, colour);
        return;
    }
    const int32_t middle = a.left + 2 + (a.right - a.left - 4) / 2;
    fill(target, top, left, bottom, middle, colour);
    fill(target, top, middle, bottom, right, split_colour);
}

} // namespace

bool mask_channel_is_current() {
    if (!current_canvas) return false;
    const auto* entry = static_cast<const channel_entry*>(current_canvas->current_channel);
    return entry && is_mask_channel_kind(entry->kind);
}

bool primary_color_dragged() {
    return g_primary_dragged;
}

void draw_background_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    if (!target || !area) return;
    draw_framed_swatch(target, *area, !primary_color_edited(), shown(engine_color_state.background_color),
                       false, 0);
}

void draw_current_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    if (!target || !area) return;
    const uint32_t colour = shown(engine_color_state.current_color);
    if (area->bottom - area->top < 20) {
        paint_program_rect(target, area, colour);
        return;
    }
    draw_framed_swatch(target, *area, primary_color_edited(), colour, g_primary_dragged, g_drag_start_color);
}

void draw_flat_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    if (!target || !area) return;
    paint_program_rect(target, area, shown(engine_color_state.current_color));
}

// Colour variability is the brush engine's; our engine varies no swatch colour, so this is the flat one.
void draw_variable_color_swatch(GrafPtr target, const Rect* area, int16_t phase) {
    draw_flat_color_swatch(target, area, phase);
}

namespace {

// The edited HSL's new value takes effect while a hue or triangle drag runs.
void take_dragged_hsl(uint32_t hsl) {
    *paint_colors.edited_hsl = hsl;
    const uint32_t colour = hsl_to_rgb(hsl) & 0x00FFFFFFu;
    *paint_colors.edited = colour;
    const bool primary = primary_color_edited();
    if (primary) {
        set_brush_state_cur_color(colour);
        apply_color_to_shape_stroke(colour, true);
        limit_to_printable(&engine_color_state.current_color);
    } else {
        set_brush_state_bkg_color(colour);
        apply_color_to_shape_fill(colour, true);
        limit_to_printable(&engine_color_state.background_color);
    }
    sync_color_sliders();
    brush_color_change();
    apply_color_to_text(true);
    redraw_element(kElementCurrentColor, true);
    redraw_element(kElementCurrentColor2, true);
    update_color_value_elements(true);
    redraw_color_elements(primary, true);
}

// The drag of a hue or triangle widget: next_hsl gives the edited HSL for a point (local to the palette);
// the loop follows the mouse until the release, which records the colour once.
template <typename NextHsl> bool track_hsl_drag(Point start, NextHsl next_hsl) {
    if (!paint_colors.edited) reset_colors();
    const bool primary = primary_color_edited();
    if (primary) {
        g_primary_dragged = true;
        g_drag_start_color = shown(*paint_colors.edited);
    }
    Point at = start;
    for (;;) {
        const uint32_t hsl = next_hsl(at);
        if (hsl != *paint_colors.edited_hsl) take_dragged_hsl(hsl);
        if (!is_mouse_still_down()) break;
        get_mouse(&at);
    }
    g_primary_dragged = false;
    if (primary) redraw_color_elements(true, true);
    if (primary)
        record_color_to_all(1, paint_colors.primary);
    else
        record_color_to_all(0, paint_colors.secondary);
    // The shapes' live drag ends with the colour it left.
    if (primary)
        apply_color_to_shape_stroke(paint_colors.primary, false);
    else
        apply_color_to_shape_fill(paint_colors.secondary, false);
    return true;
}

bool inside(const Rect& r, Point p) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

uint32_t with_hue(uint32_t hsl, uint8_t hue) {
    return (hsl & 0x00FFFFFFu) | uint32_t(hue) << 24;
}

int16_t rows_of(const Rect& r) {
    return int16_t(r.bottom - r.top);
}
int16_t columns_of(const Rect& r) {
    return int16_t(r.right - r.left);
}

void place_marker(palette_obj* widget, const Rect& marker) {
    set_element_widget_marker(widget, marker);
}

} // namespace

bool click_hue_ring(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    const Rect r = element_widget_bounds(widget);
    if (!inside(r, event->where)) return false;
    return track_hsl_drag(
        event->where, [&](Point p) { return with_hue(*paint_colors.edited_hsl, hue_at_ring_point(r, p)); });
}

void hue_ring_marker(palette_obj* widget) {
    if (!widget || !paint_colors.edited_hsl) return;
    const Rect m = element_widget_marker(widget);
    place_marker(widget,
                 hue_ring_marker_rect(element_widget_bounds(widget), uint8_t(*paint_colors.edited_hsl >> 24),
                                      columns_of(m), rows_of(m)));
}

bool click_color_triangle(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    const Rect r = element_widget_bounds(widget);
    if (!inside(r, event->where)) return false;
    return track_hsl_drag(event->where, [&](Point p) {
        uint8_t s = 0, l = 0;
        triangle_saturation_lightness(rows_of(r), columns_of(r), p.h - r.left - 1, p.v - r.top - 1, &s, &l);
        return (*paint_colors.edited_hsl & 0xFF0000FFu) | uint32_t(s) << 16 | uint32_t(l) << 8;
    });
}

void color_triangle_marker(palette_obj* widget) {
    if (!widget || !paint_colors.edited_hsl) return;
    const Rect r = element_widget_bounds(widget), m = element_widget_marker(widget);
    const uint32_t hsl = *paint_colors.edited_hsl;
    const Point c = triangle_marker_point(rows_of(r), columns_of(r), uint8_t(hsl >> 16), uint8_t(hsl >> 8));
    const int16_t top = int16_t(r.top + c.v - rows_of(m) / 2),
                  left = int16_t(r.left + c.h - columns_of(m) / 2);
    place_marker(widget, Rect{top, left, int16_t(top + rows_of(m)), int16_t(left + columns_of(m))});
}

// The triangle's pixels belong to its palette picture, which the palette repaints from the edited hue.
void paint_color_triangle(palette_obj*) {}

bool click_horizontal_hue_picker(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    const Rect r = element_widget_bounds(widget);
    if (!inside(r, event->where)) return false;
    return track_hsl_drag(
        event->where, [&](Point p) { return with_hue(*paint_colors.edited_hsl, hue_at_strip_point(r, p)); });
}

void horizontal_hue_picker_marker(palette_obj* widget) {
    if (!widget || !paint_colors.edited_hsl) return;
    const Rect m = element_widget_marker(widget);
    place_marker(widget,
                 hue_strip_marker_rect(element_widget_bounds(widget), uint8_t(*paint_colors.edited_hsl >> 24),
                                       columns_of(m), rows_of(m)));
}

bool click_swap_colors(palette_obj* widget, event_record* event) {
    (void)widget;
    (void)event;
    return swap_colors();
}

bool click_set_background_color(palette_obj*, event_record*) {
    return select_secondary_color();
}

bool click_set_current_color(palette_obj*, event_record*) {
    return select_primary_color();
}

bool click_show_color_palette(palette_obj*, event_record*) {
    return true;
}

bool click_toggle_hsv_rgb_square(palette_obj*, event_record* event) {
    const int16_t mode = color_info_mode();
    const bool shift = event && (event->modifiers & 0x200);
    set_color_info_mode(shift ? (mode == 2 ? 0 : 2) : (mode == 0 ? 1 : 0));
    redraw_element(kElementCurrentColor, false);
    redraw_element(kElementCurrentColor2, false);
    set_command_enabled(command_group_color_info_mode, color_info_mode() == 0 ? 1 : 0);
    return true;
}

void double_click_set_background_color() {
    pick_secondary_color();
}

void double_click_set_current_color() {
    pick_primary_color();
}

void setup_underpainting_style_menu(ControlHandle popup) {
    underpainting_style_popup = popup;
}

void setup_edge_effect_type_menu(ControlHandle popup) {
    edge_effect_type_popup = popup;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<program_rect_draw_fn> kColorProgramRectDraws[] = {{4, draw_background_color_swatch},
                                                                        {137, draw_current_color_swatch},
                                                                        {183, draw_flat_color_swatch},
                                                                        {342, draw_variable_color_swatch}};
const element_binding<quickdraw_rect_draw_fn> kColorQuickdrawDraws[] = {{113, draw_palette_swatch_grid}};
const element_binding<quickdraw_rect_click_fn> kColorQuickdrawClicks[] = {{113, click_palette_swatch_grid}};
const element_binding<quickdraw_rect_resize_fn> kColorQuickdrawResizes[] = {
    {113, resize_palette_swatch_grid}};
const element_binding<masked_picture_click_fn> kColorMaskedClicks[] = {{107, click_hue_ring},
                                                                       {110, click_color_triangle},
                                                                       {212, click_horizontal_hue_picker},
                                                                       {322, click_swap_colors}};
const element_binding<masked_picture_marker_fn> kColorMaskedMarkers[] = {
    {107, hue_ring_marker}, {110, color_triangle_marker}, {212, horizontal_hue_picker_marker}};
const element_binding<masked_picture_paint_fn> kColorMaskedPaints[] = {{110, paint_color_triangle}};
const element_binding<scroll_state_fn> kColorScrollStates[] = {{113, get_palette_grid_scroll_range}};
const element_binding<menu_setup_fn> kColorMenuSetups[] = {{429, setup_underpainting_style_menu},
                                                           {430, setup_edge_effect_type_menu}};
const element_binding<program_rect_click_fn> kColorProgramRectClicks[] = {{302, click_set_background_color},
                                                                          {365, click_set_current_color},
                                                                          {499, click_show_color_palette},
                                                                          {559, click_toggle_hsv_rgb_square}};
const element_binding<program_rect_double_click_fn> kColorProgramRectDoubleClicks[] = {
    {302, double_click_set_background_color}, {365, double_click_set_current_color}};
const element_procs kColorProcs{.program_rect_draws = kColorProgramRectDraws,
                                .quickdraw_draws = kColorQuickdrawDraws,
                                .quickdraw_clicks = kColorQuickdrawClicks,
                                .quickdraw_resizes = kColorQuickdrawResizes,
                                .masked_clicks = kColorMaskedClicks,
                                .masked_markers = kColorMaskedMarkers,
                                .masked_paints = kColorMaskedPaints,
                                .scroll_states = kColorScrollStates,
                                .menu_setups = kColorMenuSetups,
                                .program_rect_clicks = kColorProgramRectClicks,
                                .program_rect_double_clicks = kColorProgramRectDoubleClicks,
                                .slider_setting = color_slider_value_for};

} // namespace

void register_color_element_procs() {
    register_element_procs(kColorProcs);
}
