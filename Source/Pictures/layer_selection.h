#pragma once
// Selecting layers as rows of the Layers list: moving the selected rows into a new group, selecting
// every row and clearing every selection.
#include <cstdint>

#include "Pictures/picture.h"

// Moves every selected row of the current canvas, top-most first, to the bottom of group's child list,
// so that they keep their stacking order; each move is noted in the open undo step. rect receives the
// union of their areas. Returns the node that followed the top-most selected row in its list (the
// caller inserts the group before it; it may be that list's head), or null when nothing was selected
// or the first note could not be allocated.
list_node* move_selected_layers_into_group(picture* group, Rect* rect);
// The same, noting the moves in the given step (null: no notes), so that a step older than the change
// never receives them.
list_node* move_selected_layers_into_group(picture* group, Rect* rect, struct undo_record* notes);
// Clears the selected byte of every layer of c, also inside closed groups.
void deselect_all_layer_rows(canvas* c);
// Selects every row of the current canvas and makes the top-most selected layer current.
void select_all_layers();
