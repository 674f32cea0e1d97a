#pragma once
// Giving the selected layers the opacity that the layer opacity field holds.

// The undo step that keeps every selected layer's old opacity is not built yet, so the layers keep their
// opacity: no change, no undo step, no token.
void apply_opacity_to_selected_layers();
