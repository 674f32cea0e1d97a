/*
 * Connects the mask list element to the shared list behind mask_list_object: drawing, clicks, the
 * scroll bar's range and the tracking of a press on it. The functions are bound to
 * kElementMaskList in small tables, which register_mask_list_element_procs hands over together;
 * until it is called, nothing here takes part.
 */
#include "Palettes/mask_list_element_procs.h"

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_obj.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"
#include "SelectionOps/mask_thumb_list.h"
#include "Selections/channel_list.h"

namespace {

// Each step of a press held on an arrow or the page area moves the list by that part's step.
void scroll_action(ControlHandle bar, int16_t part) {
    // Other parts, the thumb among them, have no step. The list moves first and its answer sets
    // the bar, so the bar shows where the list really went.
    if (part < in_up_button || part > in_page_down) return;
    set_control_value(bar, scroll_mask_list_by_part(part));
}

} // namespace

void draw_mask_list(palette_obj* widget, RgnHandle) {
    if (widget == nullptr) return;
    mask_list_object().Draw(get_port(), widget->frame);
}

bool click_mask_list(palette_obj* widget, event_record* event) {
    if (widget == nullptr || event == nullptr) return false;
    // Converted in a copy, because the conversion overwrites its argument and the event must keep
    // its global position.
    Point local = event->where;
    global_to_local(&local);
    return mask_list_object().Click(get_port(), widget->frame, local, static_cast<uint32_t>(event->when), event->modifiers) != 0;
}

// Without a document the range and value are 0, which leaves nothing to scroll; the page is still
// the number of visible rows.
void get_mask_list_scroll_values(palette_obj*, int16_t* minimum, int16_t* maximum, int16_t* value, int16_t* page) {
    canvas* c = current_canvas;
    *minimum = 0;
    *maximum = c != nullptr ? count_channel_entries(c) : 0;
    *value = c != nullptr ? c->mask_list_top : 0;
    *page = mask_list_visible_rows();
}

bool track_mask_list_scroll(palette_obj* widget, event_record* event) {
    // The cast also gives null for a null widget, so one test covers both that and a widget of
    // another kind.
    auto* scroll = dynamic_cast<scroll_bar_object*>(widget);
    if (scroll == nullptr || scroll->bar == nullptr || event == nullptr || current_canvas == nullptr) return false;
    Point local = event->where;
    global_to_local(&local);
    // Arrows and page areas scroll at each step of the press; the thumb's value is taken on release.
    const int16_t part = track_scroll_bar(scroll->bar, local, scroll_action);
    if (part == in_thumb) set_mask_list_scroll(get_control_value(scroll->bar));
    return part != 0;
}

namespace {

// These tables last as long as the program, so the registered set can go on referring to them.
const element_binding<quickdraw_rect_draw_fn> kMaskListDraws[] = {{kElementMaskList, draw_mask_list}};
const element_binding<quickdraw_rect_click_fn> kMaskListClicks[] = {{kElementMaskList, click_mask_list}};
const element_binding<scroll_bar_click_fn> kMaskListScrollClicks[] = {{kElementMaskList, track_mask_list_scroll}};
const element_binding<scroll_state_fn> kMaskListScrollStates[] = {{kElementMaskList, get_mask_list_scroll_values}};
const element_procs kMaskListProcs{.quickdraw_draws = kMaskListDraws,
                                   .quickdraw_clicks = kMaskListClicks,
                                   .scroll_clicks = kMaskListScrollClicks,
                                   .scroll_states = kMaskListScrollStates};

} // namespace

void register_mask_list_element_procs() {
    register_element_procs(kMaskListProcs);
}
