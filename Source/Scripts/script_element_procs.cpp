#include "Scripts/script_element_procs.h"

#include <algorithm>

#include "Controls/context_menus.h"
#include "Controls/script_selector.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_obj.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Scripts/script_list_drawing.h"
#include "Scripts/script_list_view.h"

// The script selector draws itself in the element's rectangle.
void draw_current_script(palette_obj* widget, RgnHandle) {
    if (!widget) return;
    GrafPtr port = get_port();
    get_script_selector()->DrawAt(&port, &widget->bounds);
}

// The selector's list opens under the element's rectangle, given in screen coordinates.
bool click_current_script(palette_obj* widget, event_record* event) {
    return pop_up_selector(get_script_selector(), widget, event);
}

void draw_script_list(palette_obj* widget, RgnHandle) {
    if (!widget) return;
    const int16_t fit = int16_t((widget->bounds.bottom - widget->bounds.top - 1) / kScriptListRowHeight);
    // The rows that fit follow the list's height.
    if (fit > 0 && fit != visible_rows) visible_rows = fit;
    draw_script_list_area(&widget->bounds);
}

// The press arrives in global coordinates while the palette's window is the port.
bool click_script_list(palette_obj* widget, event_record* event) {
    if (!widget || !event) return false;
    Point local = event->where;
    global_to_local(&local);
    // A context press on a row (the control key alone of the four) pops up the list's menu.
    constexpr uint16_t kKeys = shift_key | option_key | command_key | control_key;
    if (listed_script >= 0 && (event->modifiers & kKeys) == control_key &&
        script_list_row_at(&widget->bounds, local) >= 0) {
        static CScriptListPContextMenu menu;
        static int16_t last_item = 0;
        run_context_menu(&menu, event, &last_item, true);
        return true;
    }
    return script_list_press(&widget->bounds, local, event->modifiers, event->when);
}

namespace {

// Each step of a press held on an arrow or a page part moves the list by that part's step; the bar follows.
void script_list_scroll_action(ControlHandle bar, int16_t part) {
    if (part < in_up_button || part > in_page_down) return;
    script_list_scroll_click(part, 0);
    set_control_value(bar, int16_t(std::min<int32_t>(first_visible_row, 32767)));
}

} // namespace

// The thumb's value is taken when it is let go.
bool click_script_list_scroll(palette_obj* widget, event_record* event) {
    auto* scroll = dynamic_cast<scroll_bar_object*>(widget);
    if (!scroll || !scroll->bar || !event || listed_script < 0) return false;
    Point local = event->where;
    global_to_local(&local);
    const int16_t part = track_scroll_bar(scroll->bar, local, script_list_scroll_action);
    if (part == in_thumb) script_list_scroll_click(kScrollThumb, get_control_value(scroll->bar));
    return part != 0;
}

void script_list_scroll_state(palette_obj* widget, int16_t* minimum, int16_t* total, int16_t* current,
                              int16_t* visible) {
    (void)widget;
    int32_t min = 0, value = 0, page = 0, max = 0;
    script_list_scroll_metrics(&min, &value, &page, &max);
    *minimum = int16_t(min);
    *total = int16_t(std::min<int32_t>(max, 32767));
    *current = int16_t(std::min<int32_t>(value, 32767));
    *visible = int16_t(page);
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<quickdraw_rect_draw_fn> kScriptsQuickdrawDraws[] = {{147, draw_current_script},
                                                                          {302, draw_script_list}};
const element_binding<quickdraw_rect_click_fn> kScriptsQuickdrawClicks[] = {{147, click_current_script},
                                                                            {302, click_script_list}};
const element_binding<scroll_bar_click_fn> kScriptsScrollClicks[] = {{302, click_script_list_scroll}};
const element_binding<scroll_state_fn> kScriptsScrollStates[] = {{302, script_list_scroll_state}};
const element_procs kScriptsProcs{.quickdraw_draws = kScriptsQuickdrawDraws,
                                  .quickdraw_clicks = kScriptsQuickdrawClicks,
                                  .scroll_clicks = kScriptsScrollClicks,
                                  .scroll_states = kScriptsScrollStates};

} // namespace

void register_script_element_procs() {
    register_element_procs(kScriptsProcs);
}
