/*
 * Keeps a 0 or 1 per element id in a map made on first use.
 */
#include "Controls/element_state.h"

#include <unordered_map>

#include "Controls/ui_elements.h"

namespace {
std::unordered_map<int32_t, int32_t>& states() {
    static std::unordered_map<int32_t, int32_t> by_element;
    return by_element;
}
} // namespace

void set_element_state(int32_t element_id, int32_t state, int32_t redraw) {
    // Stored before the redraw, so that drawing which asks for the state gets the new one.
    states()[element_id] = state != 0 ? 1 : 0;
    if (redraw) redraw_element(element_id, 0);
}

int32_t element_state(int32_t element_id) {
    auto it = states().find(element_id);
    return it == states().end() ? 0 : it->second;
}
