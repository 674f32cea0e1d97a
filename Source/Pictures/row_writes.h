#pragma once
// Writing computed rows and columns into a layer or the canvas so that the selection is respected
// (unselected pixels keep their old value, partly selected ones mix, the target's coverage byte
// stays), copying rectangles under a channel mask, re-binding a plane's tiles, thinning a tile.
#include <cstdint>

#include "Pictures/picture.h"

// old_pixels may be null: the target's own row is read. Returns 0.
int32_t put_row_through_selection(picture* target, int16_t v, int16_t h, int16_t count, uint32_t* new_pixels,
                                  const uint32_t* old_pixels);
void put_column_through_selection(picture* target, int16_t v, int16_t h, int16_t count, uint32_t* new_pixels,
                                  const uint32_t* old_pixels);
// Mixes new_pixels in place for the caller to write; false when the buffer cannot be made.
bool mask_row_by_selection(picture* target, int16_t v, int16_t h, int16_t count, uint32_t* new_pixels,
                           const uint32_t* old_pixels, bool all_channels);
void copy_picture_rect(const Rect* source, int16_t dest_h, int16_t dest_v, uint32_t mask, picture* from,
                       picture* to);
void rebind_plane_tiles(picture_database plane);
// Every step-th pixel of every step-th row of a 240 x 240 tile, (240 / step) per row, rows packed.
void subsample_tile(const uint32_t* tile, uint32_t* out, int16_t step);
// The row as it was before the canvas's newest undo step: tiles that the step saved come from its
// snapshot, the others from its target (a watercolour layer's wet plane, else the image plane). Without
// a step the canvas's own row is read. Pixels outside both databases read as 0.
void read_row_before_undo_step(canvas* c, int16_t v, int16_t h, int16_t count, uint32_t* out);
