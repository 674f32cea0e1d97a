#pragma once
// The selectors' cell of an item of a library block file: the middle 30 x 30 of its 32 x 32 thumbnail.
#include "Controls/alpha_blit.h"
#include "Platform/DAR32_14/dar_types.h"

struct library_file;

// A new pixel block (its Rect, then 30 x 30 pixels, every one opaque); null without a thumbnail.
pixel_handle library_item_cell(library_file* library, ConstStringPtr name);
