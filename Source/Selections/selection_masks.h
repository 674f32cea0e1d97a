#pragma once
// The selection and the stored masks, pixel by pixel: a canvas pixel's top byte t is the selection (255
// not selected, its selected amount 255 - t); a mask value is the selected amount while the mask's
// view_masked is 0 and the masked amount (t's sense) while it is 1. Storing the selection into a mask and
// bringing a mask back as the selection each combine by an operation; these are the walks that do it.
#include <cstdint>

#include "Selections/mask_channel.h"

// How a stored value and the selection combine (the "op" of the scripts).
enum SelectionOp : int16_t {
    selection_op_replace = 0,
    selection_op_add = 1,
    selection_op_subtract = 2,
    selection_op_intersect = 3,
};

// The combines of one operation, for a mask of either polarity: mask value v from selection byte t, and
// selection byte t from mask value c.
uint8_t save_combine(int16_t op, uint8_t view_masked, uint8_t v, uint8_t t);
uint8_t load_combine(int16_t op, uint8_t view_masked, uint8_t t, uint8_t c);

// The operation the walks use; an op outside 0..3 keeps the one chosen before.
void choose_selection_op(int16_t op);

// Combines the picture's top bytes over area (picture coordinates) into the mask's values at the same
// place. False when a row buffer cannot be had.
bool copy_picture_to_mask_tiles(picture* pic, mask_channel* mask, Rect area);
// Combines the mask's values into the picture's top bytes; nothing unless area is the whole picture.
bool combine_mask_into_picture(picture* pic, mask_channel* mask, Rect area);
// Copies a layer mask's values (placed by its bounds on the canvas; 255 outside them where it holds no
// value) into the canvas's selection bytes, whatever the operation and polarity.
bool copy_layer_mask_to_selection(canvas* c, mask_channel* mask);
// Stores the selection into a new canvas mask (replace, selected amounts), with no undo step and no
// token: for readers of files that bring an alpha channel.
void save_selection_as_new_mask(canvas* c);
