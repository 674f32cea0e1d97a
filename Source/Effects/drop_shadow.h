#pragma once
// Drop shadow layers: the "create_drop_shadow" script command gives the current layer (each layer of a
// group) a shadow layer holding its shape in black, blurred with an elliptical kernel, offset and made
// partly transparent, grouped with the layer (shadow below) or collapsed with it into one layer.
#include <cstdint>

#include "Base/effect_declaration.h"

struct picture;

constexpr int16_t kCreateDropShadowCommand = 130;

// The settings every execution of the command writes; they last for the run and are not saved.
struct drop_shadow_values {
    int16_t dx = 0, dy = 0;
    uint8_t collapse = 0;
    uint16_t opacity = 0xFFFF;
    float radius = 0.0f;
    float angle = 0.0f;
    float thinness = 1.0f;
};
extern drop_shadow_values drop_shadow_settings;

// Gives the layer its shadow as the settings say (at top level inside one undo step of its own). False
// when a commit is refused, memory is short or the blur is cancelled; a group keeps the shadows of the
// layers done before a failure.
bool apply_drop_shadow(picture* layer, bool top_level);
// Makes the shadow of an image layer and puts the layer and its shadow into a new group (or one collapsed
// layer) in the layer's place, every change noted in the open undo step.
bool make_drop_shadow_layer(picture* layer);
// The "create_drop_shadow" effect: its settings as the token's fields, an apply engine on the current layer.
extern const effect_declaration drop_shadow_effect;
