#include "EditOps/fill_with_procs.h"

#include <vector>

#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "ColorManagement/gradient_fill.h"
#include "Controls/element_roles.h"
#include "EditOps/fill_painting.h"
#include "EditOps/fill_tool_settings.h"
#include "Platform/DAR32_14/dar_drawing.h"

void draw_fill_with(GrafPtr target, const Rect* area, int16_t) {
    if (!target || !area || area->right <= area->left || area->bottom <= area->top) return;
    const int16_t source = g_paint_bucket.fill_source;
    const bool pictured = source == fill_source_gradient || (source == fill_source_clone && clone_source);
    if (!pictured) {
        paint_program_rect(target, area, primary_color());
        return;
    }
    // The swatch shows the source as a fill of its own size would lay it: the gradient over the swatch,
    // the clone source's corner at the swatch's.
    const int16_t width = int16_t(area->right - area->left), height = int16_t(area->bottom - area->top);
    if (source == fill_source_gradient)
        prepare_gradient_fill(Rect{0, 0, height, width});
    std::vector<uint32_t> row(static_cast<size_t>(width), 0u);
    saved_port keep;
    set_port(target);
    for (int16_t y = 0; y < height; ++y) {
        make_fill_source_row(source, y, 0, width, row.data());
        for (int16_t x = 0; x < width; ++x) {
            set_fore_color24(row[size_t(x)] & 0xffffff);
            const Rect dot{int16_t(area->top + y), int16_t(area->left + x), int16_t(area->top + y + 1),
                           int16_t(area->left + x + 1)};
            paint_rect(&dot);
        }
    }
    set_fore_color24(0x000000);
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
