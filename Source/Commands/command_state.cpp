#include "Commands/command_state.h"

#include <unordered_map>

namespace {
std::unordered_map<int16_t, int16_t>& statuses() {
    static std::unordered_map<int16_t, int16_t> table;
    return table;
}
} // namespace

void set_command_enabled(int16_t command_group, int16_t status) { statuses()[command_group] = status; }

int16_t command_enabled_status(int16_t command_group) {
    auto it = statuses().find(command_group);
    return it == statuses().end() ? 1 : it->second;
}
