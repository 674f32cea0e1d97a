#pragma once
// Saving the selection into a mask channel and loading a mask, or a layer's coverage, back as the
// selection, each combined by an operation (SelectionOp), as undoable operations recorded as
// "save_selection", "load_selection" and "load_selection_from_layer" (SelectionOps/mask_script_commands.h).
#include <cstdint>

struct canvas;
struct channel_entry;
struct picture;

constexpr int16_t kLoadSelectionCommand = 271;
constexpr int16_t kSaveSelectionCommand = 272;
constexpr int16_t kLoadSelectionFromLayerCommand = 333;

// Stores the current document's selection into the mask of entry (a mask kind), or into a new canvas
// mask when entry is null (named name, when given). Only for the current document.
void save_selection_to_mask(canvas* c, channel_entry* entry, int16_t op, const unsigned char* name);
// Combines the mask of entry into the selection (canvas and layer masks) or into the current layer's
// coverage (a layer's own mask).
void load_mask_as_selection(canvas* c, channel_entry* entry, int16_t op);
// Combines the coverage of the layer into the selection; outside the layer counts as not selected. A layer
// without pixels of its own (a group, shape or text) leaves the selection as it is.
void load_layer_as_selection(canvas* c, picture* layer, int16_t op);
// Loads the current layer's layer mask as the selection, replacing it.
void load_layer_mask_as_selection();

// Select > Save Selection and Load Selection: the current channel, replacing. With the composite
// current, saving makes a new mask and loading takes the newest canvas mask, or without masks the
// current pixel layer's coverage.
void save_selection_menu_command();
void load_selection_menu_command();

void record_save_selection(bool new_mask, const channel_entry* entry, int16_t op, bool with_name);
void record_load_selection(const channel_entry* entry, int16_t op);
void record_load_selection_from_layer(int16_t op);
