#pragma once
// Work on a layer's planes as a whole: moving a pixel layer's content to the start of its planes and
// giving back the tiles past it.
#include "Pictures/picture.h"

// Moves the content of a pixel layer's image plane and further planes (not the wet plane) so that its
// bounds start at row 0, column 0 of the planes, places the layer at its bounds' top-left without
// margins, and gives back the whole tiles past the content. Nothing happens when the row buffer cannot
// be had.
void align_layer_content(picture* layer);
