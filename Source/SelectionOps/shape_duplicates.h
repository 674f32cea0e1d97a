#pragma once
// Duplicating the selected layers with the duplicate transform: each copy sits right after its layer,
// its shapes' points moved by the transform about the layer's centre, and is selected and current instead
// of it. One undo step and one duplicate_shapes token.
#include <span>

#include "Scripts/script_registry.h"

struct picture;

// Nothing without a current layer (and nothing recorded).
void duplicate_shapes();
// One layer's copy (a plug-in layer gives none); false when no copy could be made.
bool duplicate_layer_with_transform(picture* layer);

std::span<const script_command_handler> shape_duplicate_handlers();
