#include "BrushControls/brush_controls_state.h"

BrushDab* brush_controls_dab = nullptr;
brush_controls_record brush_controls{};
int32_t mouse_pressure = 0x10000;
int32_t mouse_wheel = 0;
