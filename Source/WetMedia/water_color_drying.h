#pragma once
// The timed drying of the current watercolour layer, one diffusion step per idle pass.
#include <cstdint>

struct canvas;
struct water_color_layer;

// The ticks after the last stroke update before a layer with delayed diffusion diffuses on its own.
constexpr uint32_t kDelayedDiffusionTicks = 30;

// Whether the layer may diffuse on its own now: wet, past its delay, and the document's newest undo step a
// pixel snapshot of this layer by a stroke or a watercolour command (ids 1 and 151): any other undoable
// action stops the drying until the next stroke.
bool water_color_drying_due(canvas* c, water_color_layer* layer, uint32_t now);
// Runs one drying step when the canvas's current layer is a watercolour layer that is still wet and due;
// true when a step ran.
bool water_color_drying_idle(canvas* c);
