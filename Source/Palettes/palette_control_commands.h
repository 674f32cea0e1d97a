#pragma once
// What palette controls carry for the commands they run: the palette that owns a control, and the
// command object a custom palette attaches to a control.
#include <cstdint>

class CCommand;
class palette_obj;
struct palette_record;

// The palette record that owns the control; null while palettes are not built into windows, as now.
palette_record* owning_palette(const palette_obj* control);
// The command the control owns (the buttons of custom palettes); null when it owns none.
CCommand* attached_command(const palette_obj* control);
// Switches the palette between its closed and its open height; nothing for null or without a window.
void toggle_palette_closed(palette_record* palette);

// Selects tool index 0..15 of the tools palette's table; other indexes select nothing.
void select_tool_by_index(int16_t index);
// The tool number of a table index, 0 for an index outside the table.
int16_t tool_of_index(int16_t index);
