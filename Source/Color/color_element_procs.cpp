/*
 * Draws the colour swatches and runs the hue ring, hue strip and colour triangle, which all work
 * on the edited colour and its HSL in paint_colors. A press is turned into window coordinates,
 * tested against the widget and handed to track_hsl_drag with a function that gives an HSL for a
 * point. Each changed HSL goes through take_dragged_hsl to the brush, shapes, text and dependent
 * elements. The hue maps are painted with the same point-to-hue functions that tracking uses, so a
 * press gives the hue seen there. The tables at the end tie the procedures to element numbers for
 * registration.
 */
#include "Color/color_element_procs.h"

#include <vector>

#include "Color/apply_current_color.h"
#include "Color/color_command_writer.h"
#include "Color/color_display_modes.h"
#include "Color/color_set_commands.h"
#include "Color/color_set_grid.h"
#include "Color/colour_palette_geometry.h"
#include "Color/colour_swatches.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "ColorManagement/printable_colors.h"
#include "Base/current_document.h"
#include "CommandRegistry/command_groups.h"
#include "CommandRegistry/command_state.h"
#include "Base/user_abort.h"
#include "Controls/alpha_blit.h"
#include "Platform/DAR32_14/dar_drawing.h"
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

// A swatch's pixels, made by fill, copied to the target at the area's top-left.
void draw_swatch(GrafPtr target, const Rect* area, void (*fill)(uint32_t*, int32_t, int32_t)) {
    if (!target || !area) return;
    const int32_t rows = area->bottom - area->top, columns = area->right - area->left;
    // An empty or inverted area ends here, before the size product below could turn a negative
    // count into a huge allocation.
    if (rows <= 0 || columns <= 0) return;
    std::vector<uint32_t> pixels(size_t(rows) * size_t(columns));
    fill(pixels.data(), rows, columns);
    saved_port keep;
    set_port(target);
    copy_pixels_to_port(pixels.data(), int16_t(rows), int16_t(columns), area->left, area->top);
}

} // namespace

void draw_background_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    draw_swatch(target, area, background_color_swatch_pixels);
}

void draw_current_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    draw_swatch(target, area, current_color_swatch_pixels);
}

void draw_flat_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    draw_swatch(target, area, flat_color_swatch_pixels);
}

void draw_variable_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    draw_swatch(target, area, variable_color_swatch_pixels);
}

namespace {

// The edited HSL's new value takes effect while a hue or triangle drag runs.
void take_dragged_hsl(uint32_t hsl) {
    *paint_colors.edited_hsl = hsl;
    // The colour is derived from the HSL and both are written through the edited pointers, so the
    // same code serves the primary and the secondary colour.
    const uint32_t colour = hsl_to_rgb(hsl) & 0x00FFFFFFu;
    *paint_colors.edited = colour;
    const bool primary = primary_color_edited();
    if (primary) {
        set_brush_state_cur_color(colour);
        apply_color_to_shape_stroke(colour, true);
        // The limit is handed the engine's copy of the colour, not the edited colour, so
        // paint_colors keeps what the drag chose.
        limit_to_printable(&engine_color_state.current_color);
    } else {
        set_brush_state_bkg_color(colour);
        apply_color_to_shape_fill(colour, true);
        limit_to_printable(&engine_color_state.background_color);
    }
    // The sliders, text and elements are brought up to date only now, after the edited colour and
    // the engine's colour both hold their new values.
    sync_color_sliders();
    brush_color_change(primary);
    apply_color_to_text(true);
    redraw_element(kElementCurrentColor, true);
    redraw_element(kElementCurrentColor2, true);
    set_element_data(kElementCurrentColor, paint_colors.edited, true);
    update_color_value_elements(true);
    redraw_color_elements(primary, true);
}

// The pixel map of a picture widget: its size and its pixels (null when it has none).
struct widget_map {
    int16_t rows = 0, columns = 0;
    uint32_t* pixels = nullptr;
};

widget_map map_of(const palette_obj* widget) {
    // Without a usable picture the map comes back with 0 rows, 0 columns and null pixels, so loops
    // over it do nothing and callers can test pixels alone.
    widget_map m;
    Handle picture = element_widget_picture(widget);
    Rect r{};
    if (!picture || !pixel_block_bounds(picture, &r) || !*picture) return m;
    m.rows = int16_t(r.bottom - r.top);
    m.columns = int16_t(r.right - r.left);
    // The block holds a Rect followed directly by the pixels, row after row. The pointer leads
    // into the handle's block, so fetch the map anew for each use rather than keeping it across
    // calls that may move or resize the block.
    m.pixels = reinterpret_cast<uint32_t*>(*picture + sizeof(Rect));
    return m;
}

bool inside(const Rect& r, Point p) {
    // Right and bottom are exclusive: with left 10 and right 20, columns 10 to 19 are inside.
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// True when the widget's map is opaque under the point (window coordinates).
bool opaque_at(const palette_obj* widget, Point p) {
    const widget_map m = map_of(widget);
    const Rect r = element_widget_bounds(widget);
    // The map starts at the widget's top-left corner. In a map 10 columns wide, a point 2 rows
    // down and 3 columns in reads pixel 23.
    const int32_t row = p.v - r.top, column = p.h - r.left;
    // The map may be smaller than the widget's rectangle, so the point is checked against the
    // map's own size before indexing.
    if (!m.pixels || row < 0 || column < 0 || row >= m.rows || column >= m.columns) return false;
    // The top byte works as transparency here: 0xFF is fully clear, and a lower value, even 0xFE,
    // counts as a hit.
    return (m.pixels[row * m.columns + column] >> 24) != 0xFF;
}

// The press in the widget's window coordinates (presses reach the widgets in global coordinates).
Point press_point(const palette_obj* widget, const event_record& event) {
    Point p = event.where;
    // Without a window there is no port to convert with, and the point is returned as it came.
    if (layer_window* window = element_widget_window(widget)) {
        saved_port keep;
        set_port(window);
        global_to_local(&p);
    }
    return p;
}

// The drag of a hue or triangle widget: next_hsl gives the edited HSL for a point of the palette window.
// The hue widgets wait for each move of the mouse (wait_mouse_change); the triangle reads the mouse every
// round while the button is down. The release records the colour once.
template <typename NextHsl>
bool track_hsl_drag(palette_obj* widget, Point start, bool poll, NextHsl next_hsl) {
    // The edited pointers must be set before the loop follows them.
    if (!paint_colors.edited) reset_colors();
    // Asked once at the start, so the closing redraw, the recording and the shape update all go to
    // the colour the drag began with.
    const bool primary = primary_color_edited();
    // Has to come before the first take_dragged_hsl, which overwrites the edited colour; the
    // swatch needs the colour from the start of the drag for comparison.
    if (primary) set_primary_color_drag(true, swatch_shown_color(*paint_colors.edited));
    layer_window* window = element_widget_window(widget);
    saved_port keep;
    if (window) set_port(window);
    Point at = start;
    // The point the button went up at counts too: a move and release taken together keep the move.
    for (bool released = false;;) {
        const uint32_t hsl = next_hsl(at);
        // Points that give the same HSL are skipped, which spares the shape, text and element
        // updates while the mouse rests or moves within one hue.
        if (hsl != *paint_colors.edited_hsl) take_dragged_hsl(hsl);
        if (released) break;
        if (poll) {
            // The button is read before the position, so once it is up the position fetched next
            // still gets one last round.
            released = !is_mouse_still_down();
            get_mouse(&at);
        } else {
            int16_t result = 0;
            wait_mouse_change(window, &at, &result);
            // Only result 5 keeps the drag going; any other value makes the next round the last.
            released = result != 5;
        }
    }
    // Cleared before the redraw below, so the Current Color swatch stops showing the colour from
    // the start of the drag.
    set_primary_color_drag(false, 0);
    if (primary) redraw_color_elements(true, true);
    // Recording waits until the loop is over, so a long drag leaves one command and not one for
    // each step. A press that changes nothing is recorded as well.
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

uint32_t with_hue(uint32_t hsl, uint8_t hue) {
    // The hue sits in the top byte and the rest is kept: 0x20FF8000 with hue 0x80 becomes
    // 0x80FF8000.
    return (hsl & 0x00FFFFFFu) | uint32_t(hue) << 24;
}

int16_t rows_of(const Rect& r) {
    return int16_t(r.bottom - r.top);
}
int16_t columns_of(const Rect& r) {
    return int16_t(r.right - r.left);
}

uint8_t edited_hue() {
    // A marker or the triangle may be drawn before a colour has been edited, so the pointer is set
    // up first when it is null.
    if (!paint_colors.edited_hsl) reset_colors();
    return uint8_t(*paint_colors.edited_hsl >> 24);
}

// The triangle's map size: its picture's, else the widget's rectangle.
void triangle_size(const palette_obj* widget, int16_t* rows, int16_t* columns) {
    // Tracking and marker placement both take their size from here, so a point picked in the
    // triangle and the marker shown for it use the same scale.
    const widget_map m = map_of(widget);
    const Rect r = element_widget_bounds(widget);
    *rows = m.pixels ? m.rows : rows_of(r);
    *columns = m.pixels ? m.columns : columns_of(r);
}

// Each opaque pixel of a hue widget's map in the full hue the widget gives at that point.
template <typename HueAt> void paint_hue_map(palette_obj* widget, HueAt hue_at) {
    const widget_map m = map_of(widget);
    const Rect r = element_widget_bounds(widget);
    for (int32_t i = 0; i < m.rows; ++i)
        for (int32_t j = 0; j < m.columns; ++j) {
            uint32_t& pixel = m.pixels[i * m.columns + j];
            // Clear pixels stay untouched, so the shape of the ring or strip survives repainting.
            if ((pixel >> 24) == 0xFF) continue;
            // The map position is moved to the widget's place in the window, because the hue
            // functions take the same coordinates as a tracked mouse point.
            const uint8_t hue = hue_at(Point{int16_t(r.top + i), int16_t(r.left + j)});
            // The pixel's own top byte is kept, as opaque_at relies on it for later presses. The
            // colour uses saturation 0xFF and lightness 0x80, whatever the edited colour's own
            // values are.
            pixel = (pixel & 0xFF000000u) | (hsl_to_rgb(uint32_t(hue) << 24 | 0xFF8000u) & 0x00FFFFFFu);
        }
}

} // namespace

bool track_hue_ring(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    const Rect r = element_widget_bounds(widget);
    const Point p = press_point(widget, *event);
    // Only the press is tested. Once the drag runs, the mouse may leave the ring and its position
    // still gives a hue.
    if (!inside(r, p) || !opaque_at(widget, p)) return false;
    // The edited HSL is read anew for each point, so saturation and lightness carry over and only
    // the hue changes.
    return track_hsl_drag(widget, p, false, [&](Point at) {
        return with_hue(*paint_colors.edited_hsl, hue_at_ring_point(r, at));
    });
}

void place_hue_ring_marker(palette_obj* widget) {
    if (!widget) return;
    // The present marker supplies only its size; the new rectangle comes from the widget's bounds
    // and the edited hue.
    const Rect m = element_widget_marker(widget);
    set_element_widget_marker(
        widget, hue_ring_marker_rect(element_widget_bounds(widget), edited_hue(), columns_of(m), rows_of(m)));
}

void paint_hue_ring(palette_obj* widget) {
    const Rect r = element_widget_bounds(widget);
    paint_hue_map(widget, [&](Point p) { return hue_at_ring_point(r, p); });
}

bool track_color_triangle(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    const Rect r = element_widget_bounds(widget);
    const Point p = press_point(widget, *event);
    if (!inside(r, p) || !opaque_at(widget, p)) return false;
    int16_t rows = 0, columns = 0;
    // Measured once before the drag; the function below keeps using these sizes until the release.
    triangle_size(widget, &rows, &columns);
    return track_hsl_drag(widget, p, true, [&](Point at) {
        uint8_t s = 0, l = 0;
        // The point is made relative to the widget and shifted by one pixel: with left 10, a mouse
        // at 30 is passed as 19.
        triangle_saturation_lightness(rows, columns, at.h - r.left - 1, at.v - r.top - 1, &s, &l);
        // The mask keeps the hue and the low byte, while saturation goes into bits 16 to 23 and
        // lightness into bits 8 to 15.
        return (*paint_colors.edited_hsl & 0xFF0000FFu) | uint32_t(s) << 16 | uint32_t(l) << 8;
    });
}

void place_color_triangle_marker(palette_obj* widget) {
    if (!widget) return;
    if (!paint_colors.edited_hsl) reset_colors();
    const Rect r = element_widget_bounds(widget), m = element_widget_marker(widget);
    int16_t rows = 0, columns = 0;
    triangle_size(widget, &rows, &columns);
    const uint32_t hsl = *paint_colors.edited_hsl;
    const Point c = triangle_marker_point(rows, columns, uint8_t(hsl >> 16), uint8_t(hsl >> 8));
    // Centres the marker on the point. With the widget's top at 100, the point at 40 and a marker
    // of 9 rows, top is 100 + 40 - 4 = 136 and bottom 145.
    const int16_t top = int16_t(r.top + c.v - rows_of(m) / 2),
                  left = int16_t(r.left + c.h - columns_of(m) / 2);
    set_element_widget_marker(widget,
                              Rect{top, left, int16_t(top + rows_of(m)), int16_t(left + columns_of(m))});
}

void render_color_triangle(palette_obj* widget) {
    const widget_map m = map_of(widget);
    // The triangle's colours depend on the edited hue, so its map must be rendered again when that
    // hue changes; without a picture nothing is drawn.
    if (m.pixels) render_color_triangle_pixels(m.pixels, m.rows, m.columns, m.columns, edited_hue());
}

bool track_hue_picker(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    const Rect r = element_widget_bounds(widget);
    const Point p = press_point(widget, *event);
    // Unlike the ring and the triangle, the strip takes a press anywhere in its rectangle, without
    // looking at the map's top byte.
    if (!inside(r, p)) return false;
    return track_hsl_drag(widget, p, false, [&](Point at) {
        return with_hue(*paint_colors.edited_hsl, hue_at_strip_point(r, at));
    });
}

void place_hue_picker_marker(palette_obj* widget) {
    if (!widget) return;
    const Rect m = element_widget_marker(widget);
    set_element_widget_marker(widget, hue_strip_marker_rect(element_widget_bounds(widget), edited_hue(),
                                                            columns_of(m), rows_of(m)));
}

void paint_hue_picker(palette_obj* widget) {
    const Rect r = element_widget_bounds(widget);
    paint_hue_map(widget, [&](Point p) { return hue_at_strip_point(r, p); });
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
    // Reports the click as handled and changes nothing.
    return true;
}

bool toggle_color_info_mode(palette_obj*, event_record* event) {
    const int16_t mode = color_info_mode();
    const bool shift = event && (event->modifiers & 0x200);
    // The mode is set first, because the command state below is worked out from the new value.
    // From mode 1 a plain click gives 0 and a Shift click gives 2.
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

// Each entry pairs an element number with its procedure. The same number in several tables means
// one widget: 113 has draw, click, resize and scroll entries.
const element_binding<program_rect_draw_fn> kColorProgramRectDraws[] = {{4, draw_background_color_swatch},
                                                                        {137, draw_current_color_swatch},
                                                                        {183, draw_flat_color_swatch},
                                                                        {342, draw_variable_color_swatch}};
const element_binding<quickdraw_rect_draw_fn> kColorQuickdrawDraws[] = {{113, draw_palette_swatch_grid}};
const element_binding<quickdraw_rect_click_fn> kColorQuickdrawClicks[] = {{113, click_palette_swatch_grid}};
const element_binding<quickdraw_rect_resize_fn> kColorQuickdrawResizes[] = {
    {113, resize_palette_swatch_grid}};
// Elements 107, 110 and 212 also need their entries in the marker and paint tables below, while
// 322 only reacts to clicks.
const element_binding<masked_picture_click_fn> kColorMaskedClicks[] = {
    {107, track_hue_ring}, {110, track_color_triangle}, {212, track_hue_picker}, {322, click_swap_colors}};
const element_binding<masked_picture_marker_fn> kColorMaskedMarkers[] = {
    {107, place_hue_ring_marker}, {110, place_color_triangle_marker}, {212, place_hue_picker_marker}};
const element_binding<masked_picture_paint_fn> kColorMaskedPaints[] = {
    {107, paint_hue_ring}, {110, render_color_triangle}, {212, paint_hue_picker}};
const element_binding<scroll_state_fn> kColorScrollStates[] = {{113, get_palette_grid_scroll_range}};
const element_binding<menu_setup_fn> kColorMenuSetups[] = {{429, setup_underpainting_style_menu},
                                                           {430, setup_edge_effect_type_menu}};
const element_binding<program_rect_click_fn> kColorProgramRectClicks[] = {{302, click_set_background_color},
                                                                          {365, click_set_current_color},
                                                                          {499, click_show_color_palette},
                                                                          {559, toggle_color_info_mode}};
const element_binding<program_rect_double_click_fn> kColorProgramRectDoubleClicks[] = {
    {302, double_click_set_background_color}, {365, double_click_set_current_color}};
// Gathers the tables for one registration call; a table left out here would never reach the
// binders. The slider entry is a single function and not a table.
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
