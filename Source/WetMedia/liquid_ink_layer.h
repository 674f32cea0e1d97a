#pragma once
// The liquid ink layer (layer kind 5): a pixel-kind layer whose image plane shows the ink held, as floats,
// in its amount plane; the ink shows where the amount passes the layer's threshold. The threshold and the
// amount scale are the layer's own settings, edited in its attributes dialog and by scripts.
#include <cstdint>

#include "Pictures/picture.h"

// The settings' ranges, as the dialog's sliders and the script command keep them.
constexpr float kLiquidInkLeastThreshold = -0.5f;
constexpr float kLiquidInkMostThreshold = 2.0f;
constexpr float kLiquidInkLeastAmount = 0.0f;
constexpr float kLiquidInkMostAmount = 10.0f;
// The settings of a new layer.
constexpr float kLiquidInkDefaultThreshold = 0.5f;
constexpr float kLiquidInkDefaultAmount = 1.0f;
// What the amount plane holds where no ink lies.
constexpr float kLiquidInkNoInk = -0.5f;

struct liquid_ink_layer : picture {
    // The record's thirteen 32-bit settings: the threshold, the amount, then eleven kept for the renderer.
    float threshold;
    float amount;
    int32_t renderer_settings[11];
    uint8_t settings_flag;
};

// The layer as a liquid ink layer; null for a null layer, one of another kind, or one of this kind made as a
// plain picture, which has no settings record.
liquid_ink_layer* as_liquid_ink_layer(picture* layer);
// A new liquid ink layer over rect (canvas coordinates) of the canvas, with its image plane clear, its
// second plane at 0xff000000 and its amount plane at no ink, the default settings and bounds rect; not
// linked into the canvas. Null, after message 11, when memory is short.
picture* new_liquid_ink_layer(canvas* c, Rect rect);
// The settings clamped into their ranges (a value that is no number takes the default) and stored.
void set_liquid_ink_settings(picture* layer, float threshold, float amount);
// The settings as a native document keeps them: the thirteen 32-bit values (the two settings as floats)
// then the flag byte, little-endian.
constexpr int32_t kLiquidInkRecordSize = 53;
void pack_liquid_ink_settings(const liquid_ink_layer* ink, uint8_t* out);
// Takes the settings from a stored record; false, changing nothing, when the record is of another size or
// its two settings are no numbers or lie outside their ranges.
bool unpack_liquid_ink_settings(liquid_ink_layer* ink, const uint8_t* in, int32_t size);
// Sizes the renderer's shared row buffers (and the engine's scratch buffer) for the layer's width; false,
// after message 11, when memory is short.
bool ensure_liquid_ink_buffers(picture* layer);
// Renders the layer's image plane from its ink colour and volume planes over area (layer coordinates; the
// whole layer for null) and shows it: false when the buffers cannot be had.
bool render_liquid_ink_rect(picture* layer, const Rect* area);
// The colour (0x00RRGGBB) of one inked pixel lit by the current document's lighting, from the reshaped
// volumes at three of its corners; unchanged without lighting.
uint32_t shade_liquid_ink_pixel(picture* layer, float top_left, float top_right, float bottom_left,
                                uint32_t colour);
// The covered share (0..1) of a pixel from its four corner volumes and the threshold.
float inked_area(float top_left, float top_right, float bottom_left, float bottom_right, float threshold);
