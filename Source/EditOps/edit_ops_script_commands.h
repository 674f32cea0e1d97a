#pragma once
// The script commands of the edit operations, in the order they register; the shell adds the list to the
// registry's owners (add_script_command_owner, Scripts/script_registry.h).
#include <span>

#include "Scripts/script_registry.h"

std::span<const script_command_handler> edit_ops_script_handlers();
