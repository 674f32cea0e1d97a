/*
 * Connects the brush dab preview to the palette: drawing is bound under number 23 and the click
 * that toggles its mode under 525, both by one call to register_dab_preview_procs.
 */
#include "PixelPasses/dab_preview_procs.h"

#include "Brushes/dab_preview.h"
#include "Controls/element_roles.h"

void draw_brush_dab_preview(GrafPtr target, const Rect* area, int16_t phase) {
    draw_dab_preview_element(target, area, phase);
}

bool click_toggle_brush_dab_preview(palette_obj*, event_record*) {
    toggle_dab_preview_mode();
    return true;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

// A further procedure needs a row here, or a table of its own named in kPixelPassesProcs.
const element_binding<program_rect_draw_fn> kPixelPassesProgramRectDraws[] = {{23, draw_brush_dab_preview}};
const element_binding<program_rect_click_fn> kPixelPassesProgramRectClicks[] = {
    {525, click_toggle_brush_dab_preview}};
const element_procs kPixelPassesProcs{.program_rect_draws = kPixelPassesProgramRectDraws,
                                      .program_rect_clicks = kPixelPassesProgramRectClicks};

} // namespace

void register_dab_preview_procs() {
    register_element_procs(kPixelPassesProcs);
}
