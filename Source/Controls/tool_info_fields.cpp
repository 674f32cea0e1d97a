/*
 * Passes a rectangle to the info readouts and redraws them, but only while the current tool is of
 * a suitable kind. The two public functions differ just in the kinds they accept; under another
 * tool a call changes nothing, so callers need not check the tool first.
 */
#include "Controls/tool_info_fields.h"

#include <algorithm>
#include <initializer_list>

#include "Base/current_document.h"
#include "Controls/ui_elements.h"
#include "Palettes/info_readouts.h"

namespace {

constexpr int16_t kInfoReadouts[] = {372, 373, 374, 375};

bool tool_kind_is_one_of(std::initializer_list<int16_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), current_tool_kind) != kinds.end();
}

void show_info_rect(int32_t top_left, int32_t bottom_right, bool redraw) {
    // Set before the loop, so that an element redrawn at once can already use the new rectangle.
    set_info_rect(top_left, bottom_right);
    for (int16_t element : kInfoReadouts)
        redraw_element(element, redraw);
}

} // namespace

void update_info_for_layer_tools(int32_t top_left, int32_t bottom_right, bool redraw) {
    if (tool_kind_is_one_of({tool_kind_layer_adjuster, tool_kind_shape_mover, tool_kind_shape_mover_second}))
        show_info_rect(top_left, bottom_right, redraw);
}

void update_info_for_selection_tools(int32_t top_left, int32_t bottom_right, bool redraw) {
    if (tool_kind_is_one_of({tool_kind_rectangular_selection, tool_kind_oval_selection, tool_kind_crop,
                             tool_kind_selection_adjuster}))
        show_info_rect(top_left, bottom_right, redraw);
}
