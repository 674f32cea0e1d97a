#pragma once
// The selection drawing mode chooser: a pop-up of three pictures over the drawing-mode button of the
// current document window (painting anywhere, only inside the selection, only outside it), followed
// while the button is held; the cell under the mouse at the release becomes the drawing mode, recorded.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct layer_window;

// Shows the chooser, follows the mouse to its release and sets the chosen mode; nothing without a
// current document window or when the pop-up cannot be made.
void run_drawing_mode_chooser();
// Where the chooser opens for a document window (global, before it is moved onto the desktop): 158 by 54
// on the bottom-left corner of the window's port; in a window whose frame has the wide bottom bar (the
// brush lab's) it starts that frame's left inset further right and its top inset lower, so 20 tall.
Rect drawing_mode_chooser_rect(layer_window* window);
// The cell (0..2) under a point h pixels from the pop-up's left edge; points beyond either end count as
// the cell at that end.
int16_t drawing_mode_cell_at(int16_t h);
