#include "Color/color_element_procs.h"

#include "Color/color_set_commands.h"
#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Controls/element_roles.h"
#include "Controls/ui_elements.h"

ControlHandle underpainting_style_popup = nullptr;
ControlHandle edge_effect_type_popup = nullptr;

void draw_background_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, secondary_color());
}

void draw_current_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, primary_color());
}

void draw_flat_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, primary_color());
}

void draw_variable_color_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, primary_color());
}

void draw_color_set_list(palette_obj*, RgnHandle) {}

bool click_color_set_list(palette_obj*, event_record*) {
    return false;
}

void resize_color_set_list(int16_t, int16_t) {}

bool click_color_set_scroll(palette_obj*, event_record*) {
    return false;
}

void color_set_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                            int16_t* visible) {
    (void)widget;
    // Nothing to scroll: the bar stays inactive.
    *minimum = 0;
    *total = 0;
    *current = 0;
    *visible = 0;
}

bool click_hue_ring(palette_obj*, event_record*) {
    return false;
}

void hue_ring_marker(palette_obj*) {}

bool click_color_triangle(palette_obj*, event_record*) {
    return false;
}

void color_triangle_marker(palette_obj*) {}

void paint_color_triangle(palette_obj*) {}

bool click_horizontal_hue_picker(palette_obj*, event_record*) {
    return false;
}

void horizontal_hue_picker_marker(palette_obj*) {}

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

bool click_toggle_hsv_rgb_square(palette_obj*, event_record*) {
    return false;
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
const element_binding<quickdraw_rect_draw_fn> kColorQuickdrawDraws[] = {{113, draw_color_set_list}};
const element_binding<quickdraw_rect_click_fn> kColorQuickdrawClicks[] = {{113, click_color_set_list}};
const element_binding<quickdraw_rect_resize_fn> kColorQuickdrawResizes[] = {{113, resize_color_set_list}};
const element_binding<masked_picture_click_fn> kColorMaskedClicks[] = {{107, click_hue_ring},
                                                                       {110, click_color_triangle},
                                                                       {212, click_horizontal_hue_picker},
                                                                       {322, click_swap_colors}};
const element_binding<masked_picture_marker_fn> kColorMaskedMarkers[] = {
    {107, hue_ring_marker}, {110, color_triangle_marker}, {212, horizontal_hue_picker_marker}};
const element_binding<masked_picture_paint_fn> kColorMaskedPaints[] = {{110, paint_color_triangle}};
const element_binding<scroll_bar_click_fn> kColorScrollClicks[] = {{113, click_color_set_scroll}};
const element_binding<scroll_state_fn> kColorScrollStates[] = {{113, color_set_scroll_state}};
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
                                .scroll_clicks = kColorScrollClicks,
                                .scroll_states = kColorScrollStates,
                                .menu_setups = kColorMenuSetups,
                                .program_rect_clicks = kColorProgramRectClicks,
                                .program_rect_double_clicks = kColorProgramRectDoubleClicks,
                                .slider_setting = color_slider_value_for};

} // namespace

void register_color_element_procs() {
    register_element_procs(kColorProcs);
}
