#pragma once
// Work on a layer's planes as a whole: moving a pixel layer's content to the start of its planes and
// giving back the tiles past it, and the pixel rendition of a layer that has no pixels of its own.
#include "Pictures/picture.h"

// Moves the content of a pixel layer's image plane and further planes (not the wet plane) so that its
// bounds start at row 0, column 0 of the planes, places the layer at its bounds' top-left without
// margins, and gives back the whole tiles past the content. Nothing happens when the row buffer cannot
// be had.
void align_layer_content(picture* layer);

// The pixel rendition of a layer: a pixel layer is its own; any other kind is rendered (its old rendition
// freed first) into a new pixel picture over its bounds that the layer keeps as its rendition, marked
// clean. Null when memory is short or the rendering fails (the layer then has no rendition).
picture* render_layer_rendition(picture* layer);
// Frees the layer's rendition, if any, and marks it out of date.
void free_masked_copy(picture* layer);
