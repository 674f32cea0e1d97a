#pragma once
// The underpainting palette's settings that its sliders and pop-ups set. The preview they re-run is not
// built yet, so a change is kept and shown and nothing is drawn.
#include <cstdint>

struct underpainting_settings {
    int32_t smart_blur;  // 16.16
    int32_t edge_amount; // 16.16
    int16_t style;       // colour scheme
    int16_t edge_effect_type;
};
extern underpainting_settings g_underpainting_settings;

// Keeps the amount and shows it on element 413 "Smart Blur Slider" (redrawn).
void set_smart_blur(int32_t value);
// Keeps the amount and shows it on element 428 "Edge Slider" (redrawn).
void set_edge_amount(int32_t value);
// Makes the colour scheme current; nothing when it is already.
void set_underpainting_style(int16_t style);
// Makes the edge effect type current; nothing when it is already.
void set_edge_effect_type(int16_t type);
