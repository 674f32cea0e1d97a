#pragma once
// What a text layer shows under one window pixel of its document, for picking layers and their shadows
// with the mouse: the coverage of the text and of its shadow there, scaled by their opacities, and
// whether the shadow lies behind the letters.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct text_layer;

// The window pixel p (v, h) of the document's view. Both coverages are 0 for a layer without a block or
// a document, or when neither the text nor its shadow shows.
void probe_text_coverage(const text_layer* layer, uint8_t& text_coverage, uint8_t& shadow_coverage,
                         uint8_t& shadow_behind, Point p);
