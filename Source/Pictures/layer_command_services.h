#pragma once
// Layer commands of the command tables (those the layer code does not run yet leave the layers, the undo
// list and the script as they were), and the check marks of the thumbnail size
// commands of the Layers and Channels lists.
#include <cstdint>

#include "CommandRegistry/menu_item_record.h"
// The layer controls refresh that callers of these commands use is the layer controls' own.
#include "Pictures/layer_controls.h"

struct picture;

// The Delete command for layers: removes the selected layers of the current document, with undo, and
// records the delete for scripts; nothing without a current layer, when it is locked, or (flag 0) while
// its layer mask is the current channel.
void clear_current_layer_content(int16_t flag);
// Converts the current layer into a plain image layer, as one undo step (nothing for a plain one).
void convert_to_default_layer();
// Locks or unlocks the layer, a group with everything under it (not the canvas).
void toggle_layer_lock(picture* layer);
// The current layer of the current document locked or unlocked, the Layers list shown again.
void toggle_current_layer_lock();
// The attributes dialog of the current layer (edit_layer_attributes).
void edit_current_layer_attributes();
// Runs the options dialog of a liquid ink layer.
void liquid_ink_layer_options(picture* layer);

// State procedures of the thumbnail size commands: the default state, then a check mark while the
// Layers list (layer_*) or the Channels list (mask_*) shows thumbnails of that size.
void layer_thumbnails_none_state(menu_item_record* record);
void layer_thumbnails_small_state(menu_item_record* record);
void layer_thumbnails_medium_state(menu_item_record* record);
void layer_thumbnails_large_state(menu_item_record* record);
void mask_thumbnails_none_state(menu_item_record* record);
void mask_thumbnails_small_state(menu_item_record* record);
void mask_thumbnails_medium_state(menu_item_record* record);
void mask_thumbnails_large_state(menu_item_record* record);
