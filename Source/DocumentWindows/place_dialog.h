#pragma once
// Place (dialog 65): a picture read from a file placed into the current document at a scale of the
// user's choice, centred in the view, as a transformed layer; the scale starts where the whole picture
// fits in nine tenths of the view (never above 100 %).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct layer_transform;

// The transform of a placement: the picture's corner at dest (16.16 picture coordinates), scaled by the
// two factors (16.16).
void make_place_transform(layer_transform* out, FixedPoint dest, Fixed h_scale, Fixed v_scale);
// The first scale of the dialog for a picture of that size in a view showing that many picture pixels.
Fixed initial_place_scale(int32_t view_width, int32_t view_height, int16_t width, int16_t height);
// Asks for the scale and options and places d through place_document; d is taken over (disposed when the
// dialog is cancelled). True when placed.
bool run_place_dialog(picture* d, ConstStringPtr path);
