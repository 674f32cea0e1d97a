#pragma once
// The script commands of the image effects that are not effects of the runner's shape (the effects' own
// come from the catalogue): cloning, annotations, align, and the commands that only keep settings.
#include <span>

#include "Scripts/script_registry.h"

std::span<const script_command_handler> effects_script_handlers();
