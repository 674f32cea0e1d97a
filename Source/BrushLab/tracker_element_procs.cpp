#include "BrushLab/tracker_element_procs.h"

bool click_tracker_scroll(palette_obj*, event_record*) {
    return false;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<scroll_bar_click_fn> kBrushLabScrollClicks[] = {{393, click_tracker_scroll}};
const element_procs kBrushLabProcs{.scroll_clicks = kBrushLabScrollClicks};

} // namespace

void register_tracker_element_procs() {
    register_element_procs(kBrushLabProcs);
}
