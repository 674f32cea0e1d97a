#pragma once
// Pictures of the window layer in their least form: a 'PICT' block (version 2) that holds one frame and
// one direct-pixels record of 32-bit pixels, as a recording of one pixel copy gives, and the way back to
// pixels for drawing it. Pixels are 0x00RRGGBB.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// A picture of rows x columns pixels (frame 0, 0, rows, columns); null without memory or for a size
// outside 1 to 32767.
Handle pixels_to_picture(const uint32_t* pixels, int16_t rows, int16_t columns);
// The picture's frame; false when the block is not such a picture.
bool picture_frame(Handle picture, Rect* frame);
// Draws the picture into out (rows x columns of the frame, row after row); false when the block is
// damaged or its pixel record does not fit the bytes present.
bool picture_to_pixels(Handle picture, uint32_t* out, int16_t rows, int16_t columns);
// Case-folds the characters of a length-prefixed text in place (A-Z to a-z), so that names compare
// without case.
void fold_text_case(unsigned char* text);
