#pragma once
// The row source and row sink through which the resampler reads and writes a mask: each call moves one
// row of the cursor's values between the mask and byte 3 (the top byte) of 32-bit row elements; and a mask's
// content resampled through them into a plane of a new size.
#include <cstdint>

#include "Pictures/picture.h"

// The mask transform fills the cursor; each call adds 1 to rows_done.
struct mask_row_cursor {
    database_block* database = nullptr; // the mask's shared block; null reads and writes nothing
    uint16_t rows_done = 0;
    int16_t count = 0;  // values per row
    int16_t column = 0; // first column
    uint16_t first_row = 0;
};

// Reads count values of row first_row + rows_done from column into the top bytes of row; 0.
int16_t read_mask_rows(void* cursor, uint32_t* row);
// Writes the top bytes of row back to the same place; 0.
int16_t write_mask_rows(void* cursor, uint32_t* row);

struct mask_channel;

// A new plane (four values to a 32-bit element, every element `fill` where nothing is written) holding the
// mask's content (its bounds' height by width) resampled to new_height by new_width by the cubic filter
// (area averaging where both sides shrink). The mask is left as it is; false, the slot empty, when the
// plane or working memory cannot be had.
[[nodiscard]] bool resample_mask_plane(const mask_channel* mask, int16_t new_height, int16_t new_width,
                                       uint32_t fill, picture_database& slot);
