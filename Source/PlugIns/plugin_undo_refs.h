#pragma once
// While a plug-in runs, the host remembers the current document's newest undo step and front redo step,
// which the Edit menu reads. A step freed meanwhile must not stay remembered.

struct undo_record;

extern undo_record* plugin_undo_step;
extern undo_record* plugin_redo_step;

// Clears whichever of the two references is this record; the undo manager calls it as it frees a record.
void forget_plugin_undo_ref(const undo_record* r);
