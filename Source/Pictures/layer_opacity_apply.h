#pragma once
// Giving the selected layers the opacity that the layer opacity field holds; the layer palette commands
// carry it out (layer_palette_commands.cpp).

// The opacity setting (16.16, 1.0 full) on every selected layer of the current document, with its undo
// step, and recorded; nothing without a current document.
void apply_opacity_to_selected_layers();
