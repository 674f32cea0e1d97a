/*
 * Ties the stored-path list to the palette's widgets through binding tables that
 * register_selection_list_element_procs hands over in one go. The list object holds the scroll
 * position. A press on the bar changes its first row, then the bar's value, then asks for a
 * redraw, and the state procedure reads the same range back from the list. Each procedure asks for
 * the shown list anew and copes with there being none. The name under the list is looked up in the
 * path library each time it is drawn, so nothing is cached here.
 */
#include "Palettes/selection_list_element_procs.h"

#include <algorithm>

#include "Controls/element_ids.h"
#include "Controls/selection_list.h"
#include "Controls/text_in_rect.h"
#include "Controls/ui_elements.h"
#include "Palettes/palette_obj.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"
#include "Selections/path_library_places.h"

namespace {

constexpr int16_t kSelectionList = 390;

// The name of the path last chosen in the list, when the current library still holds it.
bool chosen_path_name(unsigned char* name) {
    name[0] = 0;
    const int32_t id = chosen_path_id();
    path_library_scope scope;
    if (!scope.open || id == 0) return false;
    // Only the name is wanted, so the path's data is left unloaded. Loading must be switched on
    // again before the null test can return, or later lookups elsewhere would get handles without
    // data.
    set_resource_load(false);
    Handle path = get_current_file_resource(kPathType, int16_t(id));
    set_resource_load(true);
    if (path == nullptr) return false;
    int16_t found = 0;
    ResType type = 0;
    get_resource_info(path, &found, &type, name);
    release_resource(path);
    return name[0] != 0;
}

// A row of the list further or back for the arrows, a page of rows for the page areas.
void scroll_selection_list_by(ControlHandle bar, int16_t part) {
    CSelectionBuddy* list = shown_selection_list();
    if (list == nullptr || part < in_up_button || part > in_page_down) return;
    int16_t minimum = 0, maximum = 0, value = 0, page = 0;
    list->GetScrollInfo(&minimum, &maximum, &value, &page);
    const int16_t step = part == in_up_button ? -1 : part == in_down_button ? 1 : part == in_page_up ? int16_t(-page) : page;
    // The last allowed first row is the one that still fills the page. With rows 0 to 40, a page
    // of 10 and value 28, a page down asks for 38 and gets 30. A list shorter than its page would
    // put that limit below the minimum, so the inner max keeps the clamp's bounds in order.
    const auto row = int16_t(std::clamp<int32_t>(value + step, minimum, std::max<int32_t>(minimum, maximum - page)));
    if (row == value) return;
    list->SetFirstRow(row);
    set_control_value(bar, row);
    redraw_element(kSelectionList, true);
}

} // namespace

void draw_current_selection(palette_obj* widget, RgnHandle) {
    if (widget == nullptr) return;
    erase_rect(&widget->bounds);
    unsigned char name[256] = {};
    if (chosen_path_name(name)) (void)draw_label_text(name, &widget->bounds, kLabelSmall, 0, true);
}

bool click_selection_list_scroll(palette_obj* widget, event_record* event) {
    auto* scroll = dynamic_cast<scroll_bar_object*>(widget);
    CSelectionBuddy* list = shown_selection_list();
    // The cast also yields null for a null widget, so this one test covers a missing widget and
    // one of another kind.
    if (scroll == nullptr || scroll->bar == nullptr || event == nullptr || list == nullptr) return false;
    Point local = event->where;
    global_to_local(&local);
    // Arrows and page areas scroll at each step of the press; the thumb's row is taken on release.
    const int16_t part = track_scroll_bar(scroll->bar, local, scroll_selection_list_by);
    // Arrow and page presses have already moved the list through the callback, so only the thumb
    // is left to apply here.
    if (part == in_thumb) {
        list->SetFirstRow(get_control_value(scroll->bar));
        redraw_element(kSelectionList, true);
    }
    return part != 0;
}

void get_selection_list_scroll_values(palette_obj*, int16_t* minimum, int16_t* maximum, int16_t* value,
                                      int16_t* page) {
    *minimum = *maximum = *value = *page = 0;
    if (CSelectionBuddy* list = shown_selection_list()) list->GetScrollInfo(minimum, maximum, value, page);
}

namespace {

const element_binding<quickdraw_rect_draw_fn> kSelectionListDraws[] = {{kElementCurrentSelection, draw_current_selection}};
const element_binding<scroll_bar_click_fn> kSelectionListScrollClicks[] = {{kSelectionList, click_selection_list_scroll}};
const element_binding<scroll_state_fn> kSelectionListScrollStates[] = {{kSelectionList, get_selection_list_scroll_values}};
const element_procs kSelectionListProcs{.quickdraw_draws = kSelectionListDraws,
                                        .scroll_clicks = kSelectionListScrollClicks,
                                        .scroll_states = kSelectionListScrollStates};

} // namespace

void register_selection_list_element_procs() {
    register_element_procs(kSelectionListProcs);
}
