#pragma once
// The script commands of the paint bucket and of the Fill command: the options and clicks of the bucket
// in their current and older forms, its limit rectangle, and "fill", "fill_3" and "opac_fill_3".
#include <span>

#include "Scripts/script_registry.h"

std::span<const script_command_handler> paint_bucket_script_handlers();
