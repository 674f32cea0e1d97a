#pragma once
// Operations on whole mask channels, from the Masks menu and scripts: a new mask, deleting one, copying
// the current channel into another or a new mask, the current channel's values as the current layer's
// coverage, and a channel's attributes. Each is one undo step and records its token.
#include <cstdint>

struct canvas;
struct channel_entry;

// A new canvas mask with its entry and the open undo step (command) that takes it away again; null, with
// nothing left made, when any of them cannot be had.
channel_entry* add_canvas_mask(canvas* c, int16_t command);

// Adds a canvas mask, shown and made the current channel.
void new_mask_operation();
// Deletes the channel's mask (a canvas mask or a layer's own mask); undo puts it back at its place.
void delete_mask_operation(channel_entry* entry);
// Copies the current channel (a mask) into a new canvas mask (to_new) or into the destination's mask,
// with its overlay, polarity and visibility.
void copy_mask(bool to_new, channel_entry* destination);
// Select > Masks > Duplicate Mask: dialog 171 asks where the current mask goes (a new mask or a channel
// of the document's list).
void run_copy_mask_dialog();
// The current channel's values become the current layer's top bytes (0 opaque, 255 transparent).
void copy_mask_to_layer();
// What "mask_attributes" sets: the visibility (through a click's toggle), then for a canvas mask its
// colour, opacity, name and polarity (inverting the values when it changes), for a layer mask its colour
// and opacity; the entry takes the name.
void apply_mask_attributes(channel_entry* entry, const unsigned char* name, int32_t colour, int16_t opacity,
                           bool visible, uint8_t view_masked);
