#include "Controls/ui_elements.h"

#include <unordered_map>

namespace {
struct element_slot {
    int32_t value = 0;
    uint32_t redraws = 0;
};
std::unordered_map<int32_t, element_slot>& registry() {
    static std::unordered_map<int32_t, element_slot> slots;
    return slots;
}
} // namespace

void redraw_element(int32_t element_id, int32_t flag) {
    (void)flag;
    ++registry()[element_id].redraws;
}

void set_element_value(int32_t element_id, int32_t value, int32_t redraw) {
    element_slot& slot = registry()[element_id];
    slot.value = value;
    if (redraw) ++slot.redraws;
}

uint32_t element_redraw_count(int32_t element_id) {
    auto it = registry().find(element_id);
    return it == registry().end() ? 0 : it->second.redraws;
}
