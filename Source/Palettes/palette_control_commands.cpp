#include "Palettes/palette_control_commands.h"

#include "Palettes/tool_selection.h"

namespace {
// The tools palette's sixteen places, in the order its radio icons give their choice.
constexpr int16_t kToolTable[16] = {1, 16, 3, 4, 5, 2, 7, 8, 9, 10, 11, 22, 23, 24, 25, 26};
} // namespace

palette_record* owning_palette(const palette_obj*) {
    return nullptr;
}

CCommand* attached_command(const palette_obj*) {
    return nullptr;
}

void toggle_palette_closed(palette_record*) {}

int16_t tool_of_index(int16_t index) {
    return index >= 0 && index < 16 ? kToolTable[index] : 0;
}

void select_tool_by_index(int16_t index) {
    if (const int16_t tool = tool_of_index(index)) select_tool(tool);
}
