#include "Color/current_colors.h"

uint32_t main_color = 0x000000;
uint32_t additional_color = 0xFFFFFF;

uint32_t primary_color() { return main_color; }
uint32_t secondary_color() { return additional_color; }

void set_primary_and_secondary_colors(uint32_t primary, uint32_t secondary) {
    main_color = primary & 0xFFFFFF;
    additional_color = secondary & 0xFFFFFF;
}

void reset_brush_colours() { set_primary_and_secondary_colors(0x000000, 0xFFFFFF); }
