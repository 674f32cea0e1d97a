#pragma once
// The script commands of this folder whose operations are not built yet, each holding its row of the
// script vocabulary (Scripts/script_command.h); a command's real handler replaces its row.
#include <span>

#include "Scripts/script_registry.h"

std::span<const script_command_handler> shapes_least_script_handlers();
