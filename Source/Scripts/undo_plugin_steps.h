#pragma once
// Plug-in layer notes inside an undo step: the plug-in hands over its state and data blocks with an area;
// replaying the note exchanges the state block with the layer's and tells the plug-in that its change is
// undone or redone. A removed plug-in layer whose own rendering picture must survive gives that picture
// up before it is disposed with its step.
#include <cstdint>

#include "Pictures/picture.h"
#include "Scripts/undo_sub_steps.h"

// What the plug-in host asks undo_save_plugin_layer to note. The note takes both blocks.
struct plugin_layer_request {
    picture* layer;
    Handle data;
    Handle state;
    Rect rect;
    uint8_t rerender; // undo and redo redraw through the current plug-in layer's own rendering
};

// Adds the note at the back of the open step's notes and takes the two blocks: 1. 0 when there is no open
// step or memory is short; the caller then keeps the blocks.
int16_t undo_save_plugin_layer(const plugin_layer_request* request);

// Applies a plug-in layer note; the note then holds the state from before.
void replay_plugin_layer_step(undo_step* s, replay_direction direction);

// The plug-in part of releasing a note: a plug-in layer note frees its blocks; a removed plug-in layer is
// disposed here (its rendering picture kept when that is the note's keep picture) and the note's subject
// cleared, so the common release does not see it again.
void release_plugin_layer_step(undo_step* s);
