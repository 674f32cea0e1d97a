#include "EditOps/fill_selector_procs.h"

#include "Color/current_colors.h"
#include "Controls/color_selectors.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "EditOps/fill_tool_settings.h"
#include "EditOps/fill_with_procs.h"
#include "Platform/DAR32_14/dar_ports.h"

void fill_selector_draw(palette_obj* widget, RgnHandle) {
    if (widget == nullptr) return;
    const Rect bounds = element_widget_bounds(widget);
    GrafPtr port = get_port();
    switch (g_paint_bucket.fill_source) {
    case fill_source_color: {
        CMainColorSelector* selector = get_main_color_selector();
        if (selector == nullptr) return;
        // The selector stands for the current colour: its swatch shows that colour, whatever it last chose.
        selector->SetColor(primary_color());
        selector->Draw(&port, &bounds);
        return;
    }
    // The gradient's and the weave's own selectors are not built: their sources show as the bucket's
    // swatch does.
    case fill_source_gradient:
    case fill_source_weave:
        draw_fill_with(port, &bounds, 0);
        return;
    default:
        return;
    }
}

bool fill_selector_click(palette_obj* widget, event_record* event) {
    if (widget == nullptr || g_paint_bucket.fill_source != fill_source_color) return false;
    CMainColorSelector* selector = get_main_color_selector();
    if (selector == nullptr) return false;
    selector->SetColor(primary_color());
    const Rect bounds = element_widget_bounds(widget);
    GrafPtr port = get_port();
    const Point at{bounds.top, bounds.left};
    (void)selector->Click(&port, &bounds, at, event != nullptr ? event->when : 0u,
                          event != nullptr ? event->modifiers : uint16_t{0});
    return true;
}

// The procedures of this widget, registered with the element binders.
namespace {

const element_binding<quickdraw_rect_draw_fn> kFillSelectorDraws[] = {
    {kElementFillSelector, fill_selector_draw}};
const element_binding<quickdraw_rect_click_fn> kFillSelectorClicks[] = {
    {kElementFillSelector, fill_selector_click}};
const element_procs kFillSelectorProcs{.quickdraw_draws = kFillSelectorDraws,
                                       .quickdraw_clicks = kFillSelectorClicks};

} // namespace

void register_fill_selector_procs() {
    register_element_procs(kFillSelectorProcs);
}
