/*
 * Holds the switch for mosaic tile outlines, off at start.
 */
#include "Effects/mosaic_display.h"

uint8_t mosaic_outlines_shown = 0;
