#include "EditOps/fill_with_procs.h"

#include "Color/current_colors.h"
#include "Controls/element_roles.h"
#include "EditOps/fill_tool_settings.h"

void draw_fill_with(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, primary_color());
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<program_rect_draw_fn> kEditOpsProgramRectDraws[] = {{182, draw_fill_with}};
const element_procs kEditOpsProcs{.program_rect_draws = kEditOpsProgramRectDraws,
                                  .slider_setting = bucket_slider_value_for};

} // namespace

void register_fill_with_procs() {
    register_element_procs(kEditOpsProcs);
}
