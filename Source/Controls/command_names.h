#pragma once
// Command names: the single translation from the text a menu item, palette button, slider or popup names
// its command by to the command ID, and the names of the tool palettes' icon groups.
#include <cstdint>
#include <span>

#include "Controls/name_table.h"

// Command IDs run from 0 to 755; -1 is no command.
constexpr int16_t kNoCommand = -1;
constexpr int16_t kLastCommandId = 755;

// The command table in ID order, then the six names that stand for no command (ID -1).
std::span<const name_entry> command_name_table();

// The command ID of a zero-terminated name, or -1 (also for the names without an ID). Whole names only,
// case-sensitive, a trailing "..." included. A command the table gives no name (the text tool's shadow and
// blur controls) is named "#" and its number, as "#471"; a named command's number finds nothing.
int16_t find_command_id(const char* name);

// 1 for "Mixer Tool", 0 for "Tool", -1 for every other name.
int16_t find_tool_name_id(const char* name);
