#pragma once
// Start-up of the brush lab: its palette and previews.
#include <cstdint>

void init_brush_lab_palette();
void init_brush_lab_previews();
