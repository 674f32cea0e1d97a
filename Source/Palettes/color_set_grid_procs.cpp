/*
 * Binds the swatch grid's scroll bar element to a click procedure that passes the press, as a
 * local point, to the grid's tracking.
 */
#include "Palettes/color_set_grid_procs.h"

#include "Color/color_set_grid.h"
#include "Controls/element_ids.h"
#include "Palettes/palette_obj.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_ports.h"

bool click_color_set_grid_scroll(palette_obj* widget, event_record* event) {
    auto* scroll = dynamic_cast<scroll_bar_object*>(widget);
    if (scroll == nullptr || scroll->bar == nullptr || event == nullptr) return false;
    Point local = event->where;
    // The conversion works on a copy, so the event keeps its own coordinates for whoever looks at
    // it next.
    global_to_local(&local);
    return track_palette_grid_scroll_bar(scroll->bar, local);
}

namespace {

const element_binding<scroll_bar_click_fn> kColorSetGridScrollClicks[] = {
    {kElementColorSetList, click_color_set_grid_scroll}};
const element_procs kColorSetGridProcs{.scroll_clicks = kColorSetGridScrollClicks};

} // namespace

void register_color_set_grid_procs() {
    register_element_procs(kColorSetGridProcs);
}
