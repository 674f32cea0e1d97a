#pragma once
// The underpainting palette's commands: its two sliders (16.16 values) and two pop-ups (items counted
// from 0). Each keeps the value, shows it, and runs the underpainting again when the result would change.
#include <cstdint>

// Element 413 "Smart Blur Slider"; runs when the whole percent differs from the one last run.
void set_underpainting_smart_blur(int32_t value);
// Element 428 "Edge Slider"; runs as above, and only while an edge effect type is chosen.
void set_underpainting_edge_amount(int32_t value);
// One of the 13 colour styles; an index outside them is ignored, the style already chosen runs nothing.
void set_underpainting_style(int16_t index);
// 0 none, 1 rectangle, 2 oval, 3 jagged; another index is ignored, the type already chosen runs nothing.
void set_underpainting_edge_type(int16_t index);

// Registers the palette's sliders with the element binders: they show and move the record's smart blur
// and edge amount.
void register_underpainting_element_procs();
