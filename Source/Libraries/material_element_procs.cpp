#include "Libraries/material_element_procs.h"

#include "Controls/element_roles.h"

void draw_current_material_swatch(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_current_material(palette_obj*, RgnHandle) {}

bool click_current_material(palette_obj*, event_record*) {
    return false;
}

void draw_current_image(palette_obj*, RgnHandle) {}

bool click_image_list_scroll(palette_obj*, event_record*) {
    return false;
}

bool click_adjust_grain_origin(palette_obj*, event_record*) {
    return false;
}

bool click_adjust_pattern_origin(palette_obj*, event_record*) {
    return false;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<program_rect_draw_fn> kLibrariesProgramRectDraws[] = {
    {144, draw_current_material_swatch},
    {145, draw_current_material_swatch},
    {149, draw_current_material_swatch}};
const element_binding<quickdraw_rect_draw_fn> kLibrariesQuickdrawDraws[] = {{142, draw_current_material},
                                                                            {144, draw_current_material},
                                                                            {145, draw_current_material},
                                                                            {149, draw_current_material},
                                                                            {394, draw_current_image}};
const element_binding<quickdraw_rect_click_fn> kLibrariesQuickdrawClicks[] = {{142, click_current_material},
                                                                              {144, click_current_material},
                                                                              {145, click_current_material},
                                                                              {149, click_current_material}};
const element_binding<scroll_bar_click_fn> kLibrariesScrollClicks[] = {{392, click_image_list_scroll}};
const element_binding<program_rect_click_fn> kLibrariesProgramRectClicks[] = {
    {11, click_adjust_grain_origin}, {12, click_adjust_pattern_origin}};
const element_procs kLibrariesProcs{.program_rect_draws = kLibrariesProgramRectDraws,
                                    .quickdraw_draws = kLibrariesQuickdrawDraws,
                                    .quickdraw_clicks = kLibrariesQuickdrawClicks,
                                    .scroll_clicks = kLibrariesScrollClicks,
                                    .program_rect_clicks = kLibrariesProgramRectClicks};

} // namespace

void register_material_element_procs() {
    register_element_procs(kLibrariesProcs);
}
