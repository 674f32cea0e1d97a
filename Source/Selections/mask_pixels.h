#pragma once
// Small routines on mask values: a bilinear sample, filling a rectangle with 255 tile by tile, clearing a
// channel's selected area, and row utilities (top bytes packed into bytes and back, a row shifted by a
// fraction). Values come and go in the top byte of 32-bit elements unless a routine says otherwise.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct channel_entry;
struct mask_channel;

// The bilinear sample of the mask at a 16.16 canvas position (pixel centres at half-integers, held inside
// the canvas), in the top byte.
uint32_t sample_mask_bilinear(const canvas* c, mask_channel* mask, int32_t x, int32_t y);
// Sets every value inside r (mask coordinates) to 255, loading only the tiles r meets; 0 when a tile
// cannot be loaded, else 1.
int16_t fill_mask_rect(mask_channel* mask, Rect r);
// fill_mask_rect on the mask of a mask channel; nothing for the composite or a transparency.
void clear_channel_rect(const channel_entry* entry, Rect r);
// In place: byte i takes the top byte of 32-bit element i (front to back), and back again (element i
// becomes byte i << 24, back to front). Nothing for a count of 0 or less.
void pack_top_bytes(uint8_t* buffer, int32_t count);
void unpack_to_top_bytes(uint8_t* buffer, int32_t count);
// out_count bytes of the source row moved right by shift (left when negative), the fraction interpolated
// linearly, fill where no source lies.
void shift_mask_row(const uint8_t* source, int16_t source_count, int16_t out_count, double shift,
                    uint8_t* out, uint8_t fill);
