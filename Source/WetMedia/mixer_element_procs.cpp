/*
 * Connects numbered palette elements to the procedures that draw them, answer clicks on them and
 * pick their cursor. Each binding table pairs an element id with a function, one aggregate gathers
 * the tables, and a single registration call hands that to the element binders. The functions keep
 * no state: the swatches paint a blank rectangle, the click handlers return false, and the
 * remaining ones do nothing or return a constant.
 */
#include "WetMedia/mixer_element_procs.h"

#include "Controls/element_roles.h"

int16_t mixer_current_cursor() {
    return -1;
}

// The last parameter is unnamed because the result does not depend on it; it stays so that the
// function matches program_rect_draw_fn and fits the table below.
void draw_mixer_swatch_1(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_2(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_3(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_4(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_5(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_6(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_7(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_8(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_9(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_10(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

void draw_mixer_swatch_11(GrafPtr target, const Rect* area, int16_t) {
    paint_blank_program_rect(target, area);
}

bool click_mixer_palette(palette_obj*, event_record*) {
    return false;
}

void paint_mixer_palette(palette_obj*) {}

bool click_mixer_swatch(palette_obj*, event_record*) {
    return false;
}

void mixer_tool_double_click(int16_t) {}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

// The ids run from 228 to 238 in swatch order, so swatch n is bound to id 227 + n, for example
// swatch 4 to 231. Keep both sides in step when adding one.
const element_binding<program_rect_draw_fn> kWetMediaProgramRectDraws[] = {
    {228, draw_mixer_swatch_1},  {229, draw_mixer_swatch_2}, {230, draw_mixer_swatch_3},
    {231, draw_mixer_swatch_4},  {232, draw_mixer_swatch_5}, {233, draw_mixer_swatch_6},
    {234, draw_mixer_swatch_7},  {235, draw_mixer_swatch_8}, {236, draw_mixer_swatch_9},
    {237, draw_mixer_swatch_10}, {238, draw_mixer_swatch_11}};
// The pad's click and paint procedures share id 225, since they serve the same element.
const element_binding<masked_picture_click_fn> kWetMediaMaskedClicks[] = {{225, click_mixer_palette}};
const element_binding<masked_picture_paint_fn> kWetMediaMaskedPaints[] = {{225, paint_mixer_palette}};
const element_binding<element_cursor_fn> kWetMediaCursors[] = {{227, mixer_current_cursor}};
const element_binding<program_rect_click_fn> kWetMediaProgramRectClicks[] = {{202, click_mixer_swatch}};
const element_binding<tool_double_click_fn> kWetMediaToolDoubleClicks[] = {{1, mixer_tool_double_click}};
// Each designated member takes the table of its own function type, so a table put under the wrong
// member does not compile.
const element_procs kWetMediaProcs{.program_rect_draws = kWetMediaProgramRectDraws,
                                   .masked_clicks = kWetMediaMaskedClicks,
                                   .masked_paints = kWetMediaMaskedPaints,
                                   .cursors = kWetMediaCursors,
                                   .program_rect_clicks = kWetMediaProgramRectClicks,
                                   .tool_double_clicks = kWetMediaToolDoubleClicks};

} // namespace

void register_mixer_element_procs() {
    register_element_procs(kWetMediaProcs);
}
