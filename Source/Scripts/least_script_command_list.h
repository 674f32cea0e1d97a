#pragma once
// The least handlers of every owner folder, registered after the real handlers of the command list.
#include <span>

#include "Scripts/script_registry.h"

std::span<const script_command_handler> least_script_command_list();
