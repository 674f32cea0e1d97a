/*
 * Keeps one enabled flag per element id for the life of the program, changed with an optional
 * redraw.
 */
#include "Controls/element_enable.h"

#include <unordered_map>

#include "Controls/ui_elements.h"

namespace {
std::unordered_map<int32_t, bool>& enabled_states() {
    static std::unordered_map<int32_t, bool> states;
    return states;
}
} // namespace

void enable_element(bool enabled, int32_t element_id, int32_t redraw) {
    enabled_states()[element_id] = enabled;
    if (redraw) redraw_element(element_id, 0);
}

bool element_enabled(int32_t element_id) {
    // Searching with find, unlike indexing, adds no entry for an unknown id.
    auto it = enabled_states().find(element_id);
    return it == enabled_states().end() || it->second;
}
