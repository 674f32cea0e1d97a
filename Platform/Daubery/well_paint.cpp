// The paint well of a stroke.
#include "Platform/Daubery/daubery.h"

uint32_t well_init(const BrushSavePnt*, uint32_t colour, uint8_t, bool) { return colour; }
bool use_pixel_well() { return false; }
void pixel_well_init(int16_t, int16_t) {}
bool use_pixel_well_depth() { return false; }
void pixel_well_depth_init(int16_t, int16_t) {}
bool use_multi_color_loading() { return false; }
