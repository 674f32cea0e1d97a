#pragma once
// Committing the wet layers: a watercolour or liquid ink layer replaced, in the open undo step, by a plain
// pixel layer holding its image plane, which already shows the rendered paint or ink.
struct picture;

// Puts a plain pixel copy of the layer's image plane in its place (its further planes are left out of the
// copy), made current when the layer was; a layer mask is baked into the copy's coverage. The layer leaves
// its list into the open undo step, which keeps it. False, with message 11 and the layer where it was,
// when the copy cannot be made.
bool replace_wet_layer_by_image_copy(picture* layer);
