/*
 * Maps tool button positions to tool numbers for selection, and gives out the command object a
 * control carries.
 */
#include "Palettes/palette_control_commands.h"

#include "Palettes/custom_palette_commands.h"
#include "Palettes/palette_obj.h"
#include "Palettes/tool_selection.h"

palette_record* owning_palette(const palette_obj*) {
    return nullptr;
}

CCommand* attached_command(const palette_obj* control) {
    return control ? control->command : nullptr;
}

void toggle_palette_closed(palette_record*) {}

int16_t tool_of_index(int16_t index) {
    return index >= 0 && index < kToolboxButtons ? toolbox_tools[index] : 0;
}

void select_tool_by_index(int16_t index) {
    // A tool number of 0 stands for no tool, so the selection stays.
    if (const int16_t tool = tool_of_index(index)) select_tool(tool);
}
