#pragma once
// The handlers of every script command, in the order they register at start-up.
#include <span>

#include "Scripts/script_registry.h"

std::span<const script_command_handler> script_command_list();
