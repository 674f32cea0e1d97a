#pragma once
// The timed drying of the current watercolour layer, one diffusion step per idle pass.
struct canvas;

// Runs one drying step when the canvas's current layer is a watercolour layer that is still wet and due;
// true when a step ran.
bool water_color_drying_idle(canvas* c);
