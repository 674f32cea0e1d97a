#pragma once
// A copy of a layer's layer mask for another layer.
#include "Pictures/picture.h"

// Gives target a copy of source's layer mask (every value, its place and settings), replacing a mask the
// target had; true when source has none (nothing to copy) or the copy was made, false without memory.
bool copy_layer_mask(picture* source, picture* target);
