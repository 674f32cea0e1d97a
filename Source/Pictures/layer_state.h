#pragma once
// Small layer-state services that commands call after they change the layer tree: the group holding a
// layer, the layer made current again with the controls refreshed, and the selection marks cleared.
#include "Pictures/picture.h"

// The group that contains the layer in the current document, or null for a top-level layer.
picture* parent_group_of(picture* layer);
// Makes the layer current (null: the document), refreshes the layer controls and the Last Effect items.
void refresh_layer_state(picture* layer);
// Clears the selected byte of every layer of the current document, groups included.
void clear_layer_selection_marks();
