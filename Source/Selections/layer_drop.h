#pragma once
// Dropping layers into the canvas (the selected ones: drop_layers in selection_command_services.h).
struct canvas;

// Every layer of the canvas dropped in one undo step; hidden layers leave the tree without being
// composited.
void drop_every_layer(canvas* c);
