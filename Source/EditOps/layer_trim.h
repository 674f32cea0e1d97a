#pragma once
// Cutting layers down to their content.
#include "Pictures/picture.h"

// A group trims each of its layers and takes their new bounds (redrawn when it is the current layer); a
// pixel layer without margins is cut to the smallest rectangle holding a pixel with any coverage, its
// planes first kept by the current document's open undo step (a layer whose planes cannot be kept is
// left as it is); a pixel layer with margins only has its bounds brought up to date. Other kinds keep
// their size.
void trim_layer(picture* layer);
