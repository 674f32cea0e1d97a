#pragma once
// Grouping the selected layers into a new closed group and ungrouping groups, each as one undo step.
#include "Pictures/picture.h"

// Group and ungroup steps (undo_kind_grouped and undo_kind_ungrouped) are recorded under this command.
constexpr int16_t kLayerGroupCommand = 93;

// Moves the selected layers of the current canvas into a new closed, selected group that takes the
// place of the top-most of them and becomes current; false when nothing was grouped. A grouping that
// would put a layer deeper than the layer walk reaches (16 levels) is refused and changes nothing.
bool group_selected_layers();
// Puts a group's children, in their order, where the group was; the group leaves the tree and is held
// by the open undo step (freed at once when no step could be opened). Anything but a group is ignored.
// Nothing changes when the undo notes cannot be allocated (error 11).
void ungroup_layer(picture* layer);
// Ungroups every selected group of the current canvas that has a current layer.
void ungroup_selected_layers();
