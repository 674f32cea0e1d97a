/*
 * Paints the swatch of the current mask colour, and hands that painter and the wand slider's
 * binder to the element binders in one constant table.
 */
#include "Selections/selection_element_procs.h"

#include "Platform/DAR32_14/dar_drawing.h"
#include "Selections/select_mask.h"
#include "Selections/selection_tool_settings.h"

void draw_mask_color(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(current_mask_color);
    paint_rect(area);
    // The fore colour was changed in the target port, so it goes back to black there, before keep
    // gives the caller its own port again.
    set_fore_color24(0x000000);
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<program_rect_draw_fn> kSelectionsProgramRectDraws[] = {{222, draw_mask_color}};
const element_procs kSelectionsProcs{.program_rect_draws = kSelectionsProgramRectDraws,
                                     .slider_setting = bind_wand_slider};

} // namespace

void register_selection_element_procs() {
    register_element_procs(kSelectionsProcs);
}
