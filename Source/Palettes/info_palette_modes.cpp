/*
 * Holds the Info palette's two shared display choices, both starting at 0.
 */
#include "Palettes/info_palette_modes.h"

int16_t info_unit_mode = 0;
int16_t info_preview_mode = 0;
