#include "BrushLab/tracker_element_procs.h"

#include <algorithm>

#include "BrushLab/brush_tracker.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_scroll_bar_tracking.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kTrackerList = 392;

// The list's first row for a step of a press on a part of its bar: a row for the arrows, a page of rows
// for the page areas; -1 for any other part.
int16_t tracker_row_after(int16_t part) {
    BLTrackerBuddy* list = shown_tracker_list();
    if (!list || part < in_up_button || part > in_page_down) return -1;
    int16_t minimum = 0, maximum = 0, value = 0, page = 0;
    list->GetScrollInfo(&minimum, &maximum, &value, &page);
    const int32_t step = part == in_up_button     ? -1
                         : part == in_down_button ? 1
                         : part == in_page_up     ? -std::max<int32_t>(page, 1)
                                                  : std::max<int32_t>(page, 1);
    return int16_t(std::clamp<int32_t>(value + step, minimum, std::max<int32_t>(minimum, maximum - page)));
}

void scroll_tracker_by(ControlHandle bar, int16_t part) {
    BLTrackerBuddy* list = shown_tracker_list();
    const int16_t row = tracker_row_after(part);
    if (!list || row < 0 || row == list->FirstRow()) return;
    list->SetFirstRow(row);
    set_control_value(bar, row);
    redraw_element(kTrackerList, true);
}

} // namespace

// The press arrives in global coordinates while the palette's window is the port; the bar is the window's
// control under it.
bool click_tracker_scroll(palette_obj*, event_record* event) {
    BLTrackerBuddy* list = shown_tracker_list();
    if (!event || !list) return false;
    WindowPtr window = nullptr;
    (void)find_window(event->where, &window);
    if (!window) return false;
    Point local = event->where;
    global_to_local(&local);
    ControlHandle bar = nullptr;
    if (find_control(local, window, &bar) == 0 || !bar) return false;
    // Arrows and page areas scroll at each step of the press; the thumb's row is taken on release.
    const int16_t part = track_scroll_bar(bar, local, scroll_tracker_by);
    if (part == in_thumb) {
        list->SetFirstRow(get_control_value(bar));
        redraw_element(kTrackerList, true);
    }
    return part != 0;
}

void tracker_scroll_state(palette_obj*, int16_t* minimum, int16_t* total, int16_t* current,
                          int16_t* visible) {
    int16_t low = 0, high = 0, value = 0, page = 0;
    if (BLTrackerBuddy* list = shown_tracker_list()) list->GetScrollInfo(&low, &high, &value, &page);
    if (minimum) *minimum = low;
    if (total) *total = high;
    if (current) *current = value;
    if (visible) *visible = page;
}

// The procedures of this folder's palette widgets, registered with the element binders: the Brush
// Tracker palette's list (its "Image List" and "Tracker" widgets) and its scroll bar.
namespace {

const element_binding<scroll_bar_click_fn> kBrushLabScrollClicks[] = {{393, click_tracker_scroll}};
const element_binding<scroll_state_fn> kBrushLabScrollStates[] = {{393, tracker_scroll_state}};
const element_binding<element_buddy_fn> kBrushLabBuddies[] = {{392, make_tracker_buddy},
                                                              {393, make_tracker_buddy}};
const element_procs kBrushLabProcs{.scroll_clicks = kBrushLabScrollClicks,
                                   .scroll_states = kBrushLabScrollStates,
                                   .buddies = kBrushLabBuddies};

} // namespace

void register_tracker_element_procs() {
    register_element_procs(kBrushLabProcs);
}
