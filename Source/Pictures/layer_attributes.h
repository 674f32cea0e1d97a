#pragma once
// The layer attributes dialog of a layer.
struct picture;

// Edits the layer's name and attributes with an undo step; nothing happens until the dialog is built.
void edit_layer_attributes(picture* layer);
