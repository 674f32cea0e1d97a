#pragma once
// Enable states of command groups, as the menus and palettes show them.
#include <cstdint>

// Sets the enable status of a command group (0 disabled, 1 enabled).
void set_command_enabled(int16_t command_group, int16_t status);
int16_t command_enabled_status(int16_t command_group);
