#pragma once
// Dropping layers into the canvas (the selected ones: drop_layers in selection_command_services.h), done
// in SelectionOps/layer_drop.cpp above the pictures and the undo steps it calls.
struct canvas;

// Every layer of the canvas dropped in one undo step; hidden layers leave the tree without being
// composited.
void drop_every_layer(canvas* c);
// Takes the layer out of the tree (an open group stays); with_undo as one step that puts it back after
// the layer before it. A current layer leaves the canvas current. Without undo the layer is the caller's.
void remove_layer_from_tree(canvas* c, struct picture* layer, bool with_undo);
