#pragma once
// What the underpainting does to pictures: the target and its operation area, the kept unprocessed
// pixels, the undo step of an applied result, the redraw and the smart blur. The shell installs them
// (with the palette's enable rule) through set_underpainting_services.
#include "Color/underpainting.h"

underpainting_services underpainting_picture_services();

// The last pass of the chain: the border of the picture fades out. The inner shape (the user's selection
// when one was active, else the edge type's rectangle, oval or jagged polygon inset from the canvas's
// border by the edge amount's width) is feathered, and what lies outside it is cleared: a layer loses its
// coverage there, the canvas takes its paper colour. The selection is left as it was.
void apply_edge_effect(bool show_progress, bool selection_was_active);
