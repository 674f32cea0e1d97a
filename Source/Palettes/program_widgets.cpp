/*
 * Brings a scroll bar's control in line with the state its element reports, and runs the element's
 * menu set-up on a pop-up's control. Neither does anything before that control exists.
 */
#include "Palettes/program_widgets.h"

#include "Controls/element_binders.h"
#include "Palettes/palette_definitions.h"
#include "Platform/DAR32_14/dar_drawing.h"

void scroll_bar_object::Redraw(bool now) {
    if (!bar) return;
    int16_t minimum = 0, total = 0, current = 0, visible = 0;
    scroll_state_fn state = scroll_state_proc(this);
    if (state) state(this, &minimum, &total, &current, &visible);
    if (!state || visible >= total) {
        set_control_maximum(bar, 0);
        set_control_highlight(bar, control_inactive);
    } else {
        // With total 100 and visible 30 the maximum is 70, where the last part shows.
        set_control_maximum(bar, int16_t(total - visible));
        if (palette && state_id != palette->current_state_id) hide_control(bar);
        set_control_value(bar, current);
        set_control_highlight(bar, 0);
    }
    if (now) draw_control(bar);
}

void popup_object::Built(bool as_copy) {
    if (!popup || (!as_copy && menu_id != -1)) return;
    if (menu_setup_fn setup = popup_menu_setup_proc(this)) setup(popup);
}
