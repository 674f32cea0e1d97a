#include "Effects/fill_selector_procs.h"

void draw_fill_selector(palette_obj*, RgnHandle) {}

bool click_fill_selector(palette_obj*, event_record*) {
    return false;
}

void setup_text_font_menu(ControlHandle) {}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<quickdraw_rect_draw_fn> kEffectsQuickdrawDraws[] = {{380, draw_fill_selector}};
const element_binding<quickdraw_rect_click_fn> kEffectsQuickdrawClicks[] = {{380, click_fill_selector}};
const element_binding<menu_setup_fn> kEffectsMenuSetups[] = {{331, setup_text_font_menu}};
const element_procs kEffectsProcs{.quickdraw_draws = kEffectsQuickdrawDraws,
                                  .quickdraw_clicks = kEffectsQuickdrawClicks,
                                  .menu_setups = kEffectsMenuSetups};

} // namespace

void register_fill_selector_procs() {
    register_element_procs(kEffectsProcs);
}
