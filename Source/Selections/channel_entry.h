#pragma once
// A channel entry of a canvas: the image itself, a layer's transparency, or a mask channel with its mask.
#include <cstdint>

#include "Pictures/picture.h"

struct mask_channel;

// What a channel entry stands for (channel_entry::kind). The mask kinds run from channel_canvas_mask to
// channel_layer_mask; no operation makes a transparency entry, but every one handles it.
enum ChannelKind : int16_t {
    channel_composite = 0,      // the composite picture: the canvas itself
    channel_transparency = 1,   // a layer's transparency
    channel_canvas_mask = 2,    // a mask of the canvas
    channel_layer_own_mask = 3, // a mask owned by the current layer
    channel_layer_mask = 4,     // the current layer's layer mask
};

// The entries that edit a mask rather than pixels or transparency.
inline bool is_mask_channel_kind(int16_t kind) {
    return kind >= channel_canvas_mask && kind <= channel_layer_mask;
}

struct channel_entry {
    channel_entry* next;
    channel_entry* prev;
    int16_t kind; // a ChannelKind
    mask_channel* mask;
    uint8_t selected = 0;         // 1 only on the canvas's current channel
    unsigned char name[68] = {};  // length-prefixed display name
    picture* layer = nullptr;     // the layer of a transparency, layer-owned mask or layer mask entry
};

// True when the layer's layer mask is the canvas's current channel (an entry of kind 4 holding it).
inline bool layer_mask_is_current_channel(const canvas* c, const picture* layer) {
    if (c == nullptr || layer == nullptr || layer->layer_mask == nullptr) return false;
    const auto* entry = static_cast<const channel_entry*>(c->current_channel);
    return entry != nullptr && entry->kind == channel_layer_mask && entry->mask == layer->layer_mask;
}

// The mask's value at a point of the picture (wrapped or clamped by the picture's rules) in the top
// byte; 0 outside the mask or without one.
uint32_t get_mask_pixel_wrapped(picture* pic, mask_channel* mask, int16_t x, int16_t y);
