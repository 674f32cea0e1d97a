#pragma once
// Undo and redo: applying a step exchanges the document's present state with the state the step holds,
// so the same record then describes the way back. Undo moves the newest step to the redo list, redo
// moves it back.
#include <cstdint>

#include "Pictures/picture.h"

struct undo_record;

// The part of the current document to redraw after an apply.
extern Rect changed_area;
// Set when the redraw goes through the current plug-in layer's own rendering.
extern uint8_t rerender_plugin_layer;

// Undoes the newest step of the current document. With discard the step is freed instead of being
// offered for redo, and nothing is redrawn or recorded: the caller is rolling back its own operation.
// False when the step could not be applied for want of memory: that has been reported, and the document
// and the step are as they were.
bool perform_undo(bool discard);
// Redoes the front step of the current document's redo list; false as for perform_undo.
bool perform_redo();
// Applies one record by its kind; used by the two operations above. False when memory was short: nothing
// was changed, and the record still describes the way back.
[[nodiscard]] bool apply_undo_record(undo_record* r);
// Exchanges the selection held by a record with its document's.
void exchange_selection(undo_record* r, bool from_mask, bool save_flags);
// The pixel planes of a pixel step (is_pixel_kind), with its selection and stroke anchor.
void restore_undo_planes(undo_record* r);
// The last part of applying a command step: the current layer and its mask exchanged back. backward: the
// steps were just replayed backward (an undo of the command, not a redo).
void apply_command_tail(undo_record* r, bool backward);
