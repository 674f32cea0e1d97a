#pragma once
// A mask channel: a layer mask or a user mask of a canvas. Its plane holds 8-bit values packed four to
// a 32-bit value; its bounds are in its own coordinates, placed on the canvas by its origin.
#include <cstdint>

#include "Pictures/picture.h"

struct mask_channel {
    mask_channel* next;
    mask_channel* prev;
    uint8_t active;     // 0 while the mask is switched off
    uint8_t redraw_all; // a change of the selected layer invalidates the whole canvas
    picture_database plane;
    Rect bounds;
    int16_t origin_h, origin_v;
};

// The mask's bounds moved by its origin, in canvas coordinates.
void get_mask_bounds(const mask_channel* mask, Rect* out);
// Frees a layer's mask and its plane reference, and clears the layer's pointer.
void delete_layer_mask(picture* layer);
