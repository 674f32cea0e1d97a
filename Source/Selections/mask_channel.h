#pragma once
// A mask channel: a layer mask or a user mask of a canvas. Its plane holds 8-bit values packed four to
// a 32-bit value; its bounds are in its own coordinates, placed on the canvas by its origin.
#include <cstdint>

#include "Pictures/picture.h"

struct mask_channel {
    mask_channel* next;
    mask_channel* prev;
    // Canvas masks and a layer's own masks: shown in the document window (their visible byte, 0 when made).
    // Layer masks: 0 while the mask is switched off.
    uint8_t active;
    uint8_t redraw_all; // a change of the selected layer invalidates the whole canvas
    picture_database plane;
    Rect bounds;
    int16_t origin_h, origin_v;
    // Settings a document keeps with the mask.
    unsigned char name[64];   // length-prefixed
    uint8_t inverted_in_file; // 0: the values are complemented on reading and writing
    uint8_t option_b;
    int16_t value16;     // overlay opacity, 0xFFFF full
    int32_t value32;     // overlay colour 0x00RRGGBB, the top byte kept as stored
    uint8_t fill;        // layer masks: the value outside the mask's bounds
    uint8_t view_masked; // polarity: 0 the values are the selected amount, 1 the masked amount
    uint8_t shown;       // layer masks: shown as the current layer's channel (its visible byte)
    // Layer masks: the layer's bounds when the mask was made or last fitted to it (layer_mask_fit.h).
    Rect layer_bounds;
};

// A canvas holds at most this many mask channels.
constexpr int16_t kMaxMaskChannels = 32;

// The mask's bounds moved by its origin, in canvas coordinates.
void get_mask_bounds(const mask_channel* mask, Rect* out);
// Frees a layer's mask and its plane reference, and clears the layer's pointer.
void delete_layer_mask(picture* layer);

// A new mask channel of pic (the canvas c itself or one of its layers) over the whole picture, all values
// 0, hidden, appended to pic's mask list and named (null: a generated name). Message 569 for a 33rd
// channel of the list; null then and without memory.
mask_channel* new_mask_channel(canvas* c, picture* pic, const unsigned char* name);
// Gives the layer a layer mask over rect (canvas coordinates), every value fill. False for a layer that
// has a mask already (it keeps it), without memory or for an empty rectangle.
bool new_layer_mask(picture* layer, Rect rect, uint8_t fill);
// A layer mask over the layer's bounds joined with other; false for a null layer.
bool new_layer_mask_for_layer(picture* layer, Rect other, uint8_t fill);
// Takes the mask out of pic's mask list (null: the mask is in no list) and frees it with its database.
void free_mask_channel(picture* pic, mask_channel* mask);
// Frees every mask channel in pic's mask list.
void free_mask_channels(picture* pic);
// Number of mask channels in pic's mask list.
int16_t count_mask_channels(picture* pic);
