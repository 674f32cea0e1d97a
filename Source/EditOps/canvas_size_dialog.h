#pragma once
// The Canvas Size dialog: the picture's size and the rows or columns to add (negative: to cut) at each side.
#include <cstdint>

struct picture;

// The four additions as OK takes them. For a layer that is not a group, a pair of opposite sides that would
// leave nothing is eased so that one row (column) remains: the more negative of the two gives way.
struct canvas_size_additions {
    int32_t top, left, bottom, right;
};
canvas_size_additions keep_one_pixel(canvas_size_additions a, int32_t height, int32_t width);

// Runs the dialog on the picture (the canvas or one of its layers): true with the four additions on OK.
bool run_canvas_size_dialog(picture* target, int16_t* top, int16_t* left, int16_t* bottom, int16_t* right);
