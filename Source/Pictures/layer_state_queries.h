#pragma once
// Questions about the current document's layers that menu commands ask before they run.

// True when no layer of the current document refuses edits, walking the whole layer tree; false without
// a current document.
bool canvas_fully_unlocked();
// True when the current layer is a group with layers in it, which can be collapsed into one layer.
bool can_collapse_layer_group();
