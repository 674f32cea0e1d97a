/*
 * Holds the settings as plain globals; get_brush_draw_style folds the style to 1 or 0.
 */
#include "AppShell/brush_engine_options.h"

uint8_t sampling_option = 0;
uint8_t value_slot_129_option = 0;
uint8_t brush_draw_style = 1;

int16_t get_brush_draw_style() {
    return brush_draw_style == 1 ? 1 : 0;
}
