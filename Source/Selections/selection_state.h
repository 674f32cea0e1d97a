#pragma once
// The document's selection state as the undo manager puts it back: the selection drawing mode, the
// selection mask in the top byte of every canvas pixel (0 fully selected, 0xff not selected), friskets
// rendered into that mask, and the layer selection marks.
#include <cstdint>

#include "Pictures/picture.h"

// The mode last asked for: 0 off, 1 painting limited by the selection, 2 limited with the selection's
// option (the marquee follows the selection). The current canvas keeps the mode it paints by.
extern int16_t selection_drawing_mode;
// The offset that move_layer_by applies: h, v.
extern int16_t layer_move_delta[2];

// Sets the current canvas's drawing limits by the mode (0..2; other values change nothing), turns the
// selection on and shows its marquee for 1 and 2, updates the pen handling, redraws the window frame's mode
// button and tells the "Mask Mode" element.
void set_selection_drawing_mode(int16_t mode);
// The document windows draw the current window's frame again; installed by the shell.
void set_drawing_mode_frame_redraw(void (*proc)());
// The current document's selection becomes active: drawing mode 2 and the marquee shown.
void turn_selection_drawing_on();
// With neither friskets nor a selection mask, drawing mode off and the marquee hidden.
void end_selection_drawing_if_empty();
// With asked and no layer-selection hold: when the current document has neither paths nor a selection
// mask, drawing stops being limited by the selection and the marquee is hidden.
void reset_selection_drawing_mode_if_none(bool asked);
void reset_selection_drawing_mode();

// Sets the selection mask of the rectangle (clipped to the picture) to not selected.
void clear_selection_mask(picture* pic, const Rect* rect, int16_t flag);

// Clears the selected byte of every layer of the document and makes the document itself current.
void deselect_layers(canvas* c, int16_t flag);
// Moves a layer by layer_move_delta with everything it carries (offset_layer_tree) and marks the current
// canvas's areas before and after for redraw.
void move_layer_by(picture* layer);
