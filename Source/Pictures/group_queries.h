#pragma once
// What a layer group holds, looked at through its whole subtree, members of pixel layers included. Each
// group predicate answers false for null or for a layer that is not a group.
#include "Pictures/picture.h"

// Every member is of the kind or a group that passes the same test; an empty group passes.
bool is_shape_group(picture* layer);
bool group_all_pixel_layers(picture* group);
bool group_all_plugin_layers(picture* group);
// A shape layer lies anywhere under owner (a canvas, a group or a pixel layer with members of its own).
bool tree_has_shape_layer(layer_header* owner);
// Some member is of the kind, or some member group has one; every member is looked at until one is found.
bool group_has_shape(picture* group);
bool group_has_pixel_layer(picture* group);
bool group_has_plugin_layer(picture* group);
// Some member that is not a group refuses edits, or some member group has one.
bool group_has_locked_layer(picture* group);
