#pragma once
// The channel list of a canvas: its entries (the composite picture first, then the current layer's layer
// mask and masks, then the canvas's own masks), the current channel, and the generated mask names.
#include <cstdint>

#include "Selections/channel_entry.h"

struct canvas;

// Texts of string list 400 that name channels.
constexpr int16_t kChannelNamesList = 400;
constexpr int16_t kCompositeChannelName = 22;

// A new entry of the composite, a canvas mask, a mask of the layer or the layer's layer mask, put in its
// place in the list. A transparency entry and other kinds are refused. name may be null: a layer mask is
// named after its layer, other kinds get a generated mask name. Null without memory.
channel_entry* new_channel_entry(canvas* c, picture* layer, int16_t kind, const unsigned char* name,
                                 mask_channel* mask);
// Unlinks and frees one entry; a current entry hands the current channel to its neighbour.
void remove_channel_entry(canvas* c, channel_entry* entry);
// Makes entry (or none) the current channel; only it is marked selected.
void set_current_channel(canvas* c, channel_entry* entry);
// Frees every channel entry of a canvas (with no current-channel handling), then every mask in the
// picture's own mask list.
void free_canvas_masks(picture* pic);
// A generated mask name: the layer's name and text 23 of list 400 for a layer's mask, else text 14,
// followed by " n" with the canvas's mask counter, which then grows by one. out holds 68 bytes.
void make_mask_name(canvas* c, picture* layer, unsigned char* out, bool for_layer);
// Number of entries in the canvas's list.
int16_t count_channel_entries(const canvas* c);
