#include "BrushLab/tracker_element_procs.h"

#include "BrushLab/brush_tracker.h"

bool click_tracker_scroll(palette_obj*, event_record*) {
    return false;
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
