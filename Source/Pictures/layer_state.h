#pragma once
// Small layer-state services that commands call after they change the layer tree: the group holding a
// layer, the layer made current again with the controls refreshed, and the selection marks cleared.
#include "Pictures/picture.h"

// The group that contains the layer in the current document, or null for a top-level layer.
picture* parent_group_of(picture* layer);
// Makes the layer current (null: the document), refreshes the layer controls and the Last Effect items.
void refresh_layer_state(picture* layer);
// After conversions and undo: the first selected layer of the list order becomes current (the document
// when none is selected), then the controls and the Last Effect items are refreshed.
void reselect_current_layer();
// Deselects the current document's layers (when one is current) and clears the selected byte of every
// layer that shows in the Layers list: inside open groups and pixel layers that hold children, not inside
// closed groups.
void clear_layer_selection_marks();
// Clears the selected byte of every layer under owner, closed groups included.
void clear_selected_bytes(picture* owner);
