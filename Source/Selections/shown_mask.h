#pragma once
// Which mask a picture shows in its view.
struct mask_channel;
struct picture;

// A mask channel counts as visible while it is switched on; a layer mask while it is on and the layer's
// mask-shown byte is set.
bool is_mask_visible(const mask_channel* mask);
// The picture's visible layer mask; for a canvas, its current layer's visible layer mask, else the first
// visible mask channel of the canvas; null when none.
mask_channel* find_shown_mask(picture* pic);
// True when the picture's layer mask, or for a canvas its current layer's layer mask, is visible.
bool has_shown_layer_mask(picture* pic);
