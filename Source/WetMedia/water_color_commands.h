#pragma once
// The watercolour layer's script commands ("create_new_water_color_layer", "dry_water_color_layer",
// "wet_entire_water_color_layer", "load_background_into_water_color_layer", "diffuse_water_color_layer")
// and the Wet Layers menu's watercolour items.
#include <span>

#include "Scripts/script_registry.h"

std::span<const script_command_handler> wet_media_script_handlers();

// One diffusion step of the current document's current watercolour layer, rendered and shown.
void diffuse_current_water_color();
