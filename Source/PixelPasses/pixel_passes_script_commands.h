#pragma once
// The script commands of the pixel passes that their own files register (lines the field table cannot
// read, and the commands that only store settings), for the shell to add to the registry's owners.
#include <span>

#include "Scripts/script_registry.h"

std::span<const script_command_handler> pixel_passes_script_handlers();
