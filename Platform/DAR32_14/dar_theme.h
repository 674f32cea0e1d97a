#pragma once
// Elements of the system theme that the layer draws for the program into the current port.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

constexpr int16_t theme_drop_down_arrow = 2; // kind: the arrow button of a drop-down box
constexpr int16_t theme_state_normal = 1;
constexpr int16_t theme_state_pressed = 3;

// Draws an element of that kind and state (1 normal, 2 hovered, 3 pressed, 4 disabled, 5 on, 6 on and
// hovered, 7 pressed and on) in r: kind 1 a button (part 5: the sunken frame of a text box), kind 2 the
// drop-down arrow button (part 0: the round glyph of a radio button), kind 3 the box of a check box,
// kind 10 the grow box. Unknown kinds draw nothing.
void draw_theme_element(int16_t kind, int16_t state, int16_t part, const Rect* r);

// Whether the system's themed look is on: the layer draws its own look, which counts as themed.
bool is_theme_active();
