/*
 * Sets the starting label look: the application font in black.
 */
#include "Palettes/palette_labels.h"

#include "Platform/DAR32_14/dar_font_numbers.h"

int16_t label_font = application_font;
uint32_t label_color = 0x000000;
