#pragma once
// A layer mask kept covering its layer after the layer moved or changed size. The mask remembers the
// layer's bounds when it was made or last fitted (its layer_bounds); fitting compares them with the
// layer's bounds now. A layer that only moved takes its mask along (its values keep their place on the
// layer); a layer that changed size keeps the mask's values where they lie on the canvas and the plane
// grows, in whole tiles, to cover the layer, the new part holding the mask's constant.
#include "Platform/DAR32_14/dar_types.h"

struct mask_channel;
struct picture;

// One plane tile holds this many mask rows and mask values across (four values to a pixel).
constexpr int kMaskTileRows = 240;
constexpr int kMaskTileValues = 960;

// Fits the layer's mask to the layer's bounds; clip (the canvas rectangle, or null) is joined to the place
// of a moved mask so that it still covers the canvas. Without force nothing happens while the bounds are
// those the mask was fitted to. False without a mask, without a plane, or when a new plane or its row
// buffer cannot be had (the mask then stays as it was).
bool fit_layer_mask(picture* layer, const Rect* clip, bool force);

// The plane grown by whole tiles on the sides where u reaches past m (the mask's canvas rectangle); u
// becomes the rectangle the grown plane covers. False without a plane or when the plane cannot grow.
bool grow_layer_mask_in_place(mask_channel* mask, Rect* u, const Rect& m);
// A new plane over the union of u and m, its width and height rounded up to whole tiles, holding the
// values of m at their place and the old constant elsewhere; u becomes that rectangle. False, u set back
// to m and the mask as it was, when the plane or a row buffer cannot be had.
bool rebuild_layer_mask_shifted(mask_channel* mask, Rect* u, const Rect& m);
