#pragma once
// A pixel layer made from a recorded picture of the window layer (a pasted or dropped picture).
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_types.h"

// A new pixel layer, in no list, holding the picture drawn over opaque white at (0, 0) with the picture's
// frame size and named with item 357 of string list 1; the picture handle is released (as a resource
// when it is one). Null, the handle kept by the caller, when the frame is not above 1 by 1 pixels or holds
// more than 16000000 pixels, the block is not a picture, or memory is short.
picture* make_layer_from_picture(Handle picture_handle);
