#pragma once
// Start-up of the stroke driver and its tracking settings.
#include <cstdint>

void load_tracking_settings();
void init_stroke_driver();
