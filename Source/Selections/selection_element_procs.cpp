#include "Selections/selection_element_procs.h"

#include "Platform/DAR32_14/dar_drawing.h"

namespace {
// Masks are shown red until their colour can be chosen.
constexpr uint32_t kMaskShownColor = 0xFF0000;
} // namespace

void draw_mask_color(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(kMaskShownColor);
    paint_rect(area);
    set_fore_color24(0x000000);
}

void draw_current_selection(palette_obj*, RgnHandle) {}

bool click_set_mask_color(palette_obj*, event_record*) {
    return false;
}

void draw_mask_list(palette_obj*, RgnHandle) {}

bool click_mask_list(palette_obj*, event_record*) {
    return false;
}

bool click_mask_list_scroll(palette_obj*, event_record*) {
    return false;
}

void mask_list_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                            int16_t* visible) {
    (void)widget;
    // Nothing to scroll: the bar stays inactive.
    *minimum = 0;
    *total = 0;
    *current = 0;
    *visible = 0;
}

bool click_selection_list_scroll(palette_obj*, event_record*) {
    return false;
}
