#pragma once
// A channel entry of a canvas: the image itself (kind 0), layer transparency (1), or a mask channel
// (2 to 4) with its mask.
#include <cstdint>

#include "Pictures/picture.h"

struct mask_channel;

struct channel_entry {
    channel_entry* next;
    channel_entry* prev;
    int16_t kind;
    mask_channel* mask;
    uint8_t selected = 0;         // 1 only on the canvas's current channel
    unsigned char name[68] = {};  // length-prefixed display name
    picture* layer = nullptr;     // the layer of kinds 1, 3 and 4
};

// The mask's value at a point of the picture (wrapped or clamped by the picture's rules) in the top
// byte; 0 outside the mask or without one.
uint32_t get_mask_pixel_wrapped(picture* pic, mask_channel* mask, int16_t x, int16_t y);
