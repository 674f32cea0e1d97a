#pragma once
// Selecting the float-combine proc with which a layer is laid over what lies below it.
#include <cstdint>

// The colour mix the compositors use beside the combine setup.
#include "Color/color_blend.h"

struct picture;

// IRIP::float_combine_setup with the layer's opacity, channel view, composite method, transparency
// bytes, its two selection-limit bytes and flag (the destination has coverage of its own).
void setup_layer_float_combine(const picture* layer, bool flag);
// The same with the channel view given in place of the layer's own byte (compositors that combine a
// layer as if its view were clear).
void setup_layer_float_combine_with_view(const picture* layer, bool flag, bool channel_view);
