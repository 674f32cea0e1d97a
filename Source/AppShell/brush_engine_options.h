#pragma once
// Shell settings that the brush engine reads in place: the sampling option, the option recorded as script
// value slot 129, and the brush draw style (1 freehand, any other value straight lines).
#include <cstdint>

extern uint8_t sampling_option;
extern uint8_t value_slot_129_option;
extern uint8_t brush_draw_style;

// 1 when the brush draw style last set is 1, else 0.
int16_t get_brush_draw_style();
