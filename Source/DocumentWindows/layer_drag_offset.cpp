/*
 * Holds the shared layer drag offset, starting at zero both ways.
 */
#include "DocumentWindows/layer_drag_offset.h"

int16_t layer_drag_offset[2] = {0, 0};
