#pragma once
// Rendering the mosaic's tiles into a mask channel of the current document, so that the tiles (or the
// grout, inverted) can be selected.
#include "Platform/DAR32_14/dar_types.h"

struct mask_channel;
struct mosaic_tile;

// A new, listed mask channel of the current document named by text 100 of string list 400, with full
// overlay opacity; null when the mask is refused (its own message, a 33rd mask) or cannot be listed
// (error 591).
mask_channel* new_tile_mask();
// Adds one tile's coverage inside the clip (pixels: top, left, bottom, right) to the mask: covered
// values become 255, partly covered ones move towards 255. Needs the coverage plane and the rasteriser.
void render_tile_into_mask(mosaic_tile* tile, Rect clip, mask_channel* mask);
// A new mask holding every tile of the current document; the coverage plane and the rasteriser are made
// for the document when it has none. The mask is not part of an undo step.
void render_all_tiles_into_mask();
