#pragma once
// Drawing a text layer into a caller's 32-bit buffer (top byte inverted coverage, then red, green,
// blue), and the coverage of the text and its shadow under one pixel. The buffer is w by |h| pixels,
// rows packed; the area is a rectangle of the buffer; the matrix maps canvas coordinates of the text
// to buffer coordinates (the identity with a translation for a span of the canvas). The text and its
// shadow are each drawn only when their own opacity is above 0.001, so an invisible text still shows
// its shadow; the area is cut to the buffer.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Shapes/float_geometry.h"

struct text_block;

// The text and, when it is on, its shadow, the shadow first.
void draw_text_layer_pixels(text_block* b, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                            const Rect& area);
// The text alone, as coverage for a new pixel layer.
void draw_text_fill_pixels(text_block* b, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                           const Rect& area);
// The shadow alone, as coverage for a new pixel layer.
void draw_text_shadow_pixels(text_block* b, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                             const Rect& area);
// The coverage of the text and of its shadow at the pixel (0, 0) of the mapping, scaled by their
// opacities, and whether the shadow lies behind the text. Both coverages are 0 when neither the text
// nor its shadow is more than 0.001 opaque.
void text_coverage_at(text_block* b, const float_affine& m, uint8_t& text_coverage, uint8_t& shadow_coverage,
                      uint8_t& shadow_behind);
