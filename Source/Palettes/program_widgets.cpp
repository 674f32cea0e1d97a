#include "Palettes/program_widgets.h"

#include <cstdlib>

#include "Controls/element_binders.h"
#include "Palettes/palette_definitions.h"
#include "Platform/DAR32_14/dar_drawing.h"

namespace {
constexpr int16_t kDrawPhase = 2;
constexpr uint32_t kWhite = 0xFFFFFF;
} // namespace

void rect_program_object::Draw(GrafPtr port, int16_t phase) {
    if (!port) return;
    if (program_rect_draw_fn draw = program_rect_draw_proc(this)) {
        draw(port, &frame, phase);
        return;
    }
    if (phase != kDrawPhase || picture_id != -1) return;
    saved_port keep;
    set_port(port);
    const uint32_t fore = get_fore_color24();
    set_fore_color24(kWhite);
    paint_rect(&frame);
    set_fore_color24(fore);
}

ProgramRectPress rect_program_object::Click(const event_record* event) {
    if (!event) return program_press_not_taken;
    const bool is_double = has_last_press && event->when - last_press_when <= kDoubleClickTicks &&
                           std::abs(event->where.h - last_press_where.h) <= kDoubleClickSlop &&
                           std::abs(event->where.v - last_press_where.v) <= kDoubleClickSlop;
    if (is_double) {
        // A third press starts afresh.
        has_last_press = false;
        if (program_rect_double_click_fn twice = program_rect_double_click_proc(command_name)) twice();
        return program_press_double;
    }
    has_last_press = true;
    last_press_when = event->when;
    last_press_where = event->where;
    program_rect_click_fn click = program_rect_click_proc(command_name);
    event_record copy = *event;
    return click && click(this, &copy) ? program_press_single : program_press_not_taken;
}

void scroll_bar_object::Redraw(bool now) {
    if (!bar) return;
    int16_t minimum = 0, total = 0, current = 0, visible = 0;
    scroll_state_fn state = scroll_state_proc(this);
    if (state) state(this, &minimum, &total, &current, &visible);
    if (!state || visible >= total) {
        set_control_maximum(bar, 0);
        set_control_highlight(bar, control_inactive);
    } else {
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
