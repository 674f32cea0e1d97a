#pragma once
// Whole-plane saves for the steps that change a document's size or orientation: the document's
// planes and every mask channel are copied row by row, and the document goes on with the copies while
// the open step keeps the planes it had.
#include "Pictures/picture.h"

struct undo_record;
struct bounds_change_record;

// A zero-filled record with its lists made, at the back of the step's list of changed pictures; null when
// memory is short.
bounds_change_record* append_bounds_change_record(undo_record* r);

// One mask channel (the canvas's or a layer's) kept by the open step of c with its place, the mask going
// on with a copy; false (nothing kept) without an open step or when memory is short.
struct mask_channel;
bool snapshot_mask_for_undo(canvas* c, mask_channel* mask);
void snapshot_masks_for_undo(canvas* c);
void snapshot_canvas_for_undo(canvas* c);
// A layer's size, place and planes kept by the open step of c, the layer going on with copies of its
// planes; false (nothing kept, the layer untouched) without an open step or when memory is short.
bool snapshot_layer_for_undo(canvas* c, picture* layer);
