#pragma once
// Text layers: the layer header and the text object the layer owns. The object's settings that the
// compositor reads decide whether the layer must be drawn from pixels.
#include <cstdint>

#include "Pictures/picture.h"

struct text_object {
    float opacity = 1.0f;   // 1.0 opaque
    int32_t first_mode = 2; // 2: plain
    float first_amount = 0.0f;
    int32_t effect_kind = 0; // 0: no effect
    float effect_opacity = 1.0f;
    int32_t effect_mode = 2;
    float effect_amount = 0.0f;
};

struct text_layer : layer_header {
    text_object* text;
};

inline text_layer* as_text(layer_header* l) {
    return static_cast<text_layer*>(l);
}
inline const text_layer* as_text(const layer_header* l) {
    return static_cast<const text_layer*>(l);
}

// A text layer with a plain, empty text object; null when memory is short.
text_layer* new_text_layer();
// Frees the text object with the layer.
void dispose_text_layer(text_layer* layer);
// The text's opacity, or its effect's, is below full.
bool text_needs_pixel_compositing(const text_layer* layer);
// The text's first mode or its effect cannot be drawn as plain vectors.
bool text_needs_pixels_for_effects(const text_layer* layer);
