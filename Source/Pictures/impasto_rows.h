#pragma once
// Impasto depth rows of the canvas and its layers, and the shading of composite rows as a lit
// surface. Depth pixels: top byte the lighting amount, low 24 bits the depth; rows start as
// 0xFF080000. The two depth rows and the cache keys are shared with the compositor.
#include <cstdint>

#include "Pictures/picture.h"

void build_depth_row(canvas* c, picture* stop_layer, int16_t row, int16_t start, int16_t count,
                     uint32_t* out);
void build_depth_column(canvas* c, picture* stop_layer, int16_t row, int16_t column, int16_t count,
                        uint32_t* out);
// An effect preview of a layer's whole plane: rows of stride pixels from plane row 0, column 0, whose
// top bytes stand in for the layer's coverage.
struct override_rows {
    const uint32_t* pixels;
    int32_t stride;
};
// build_depth_row with the coverage of override_layer (a pixel layer, clipped to its whole plane)
// taken from the preview's rows instead of its image plane.
void build_depth_row_with_override(canvas* c, picture* stop_layer, int16_t row, int16_t start, int16_t count,
                                   uint32_t* out, picture* override_layer, const override_rows* override_row);
// Shades an effect preview's composite row: the depth of every layer, override_layer's coverage taken
// from the preview (null: none).
void shade_preview_row(canvas* c, int16_t row, int16_t start, int16_t count, uint32_t* out,
                       picture* override_layer, const override_rows* override_row);
// The depth of one layer alone (its plane coordinates), or of the canvas alone.
void build_layer_depth_row(canvas* c, picture* layer, int16_t row, int16_t start, int16_t count,
                           uint32_t* out);
// Shades a composite row span in place when the canvas has a valid depth plane, impasto lighting on
// and a lighting record; the depth comes from the layers below stop_layer (all when null).
void shade_composite_row(canvas* c, picture* stop_layer, int16_t row, int16_t start, int16_t count,
                         uint32_t* out);
// The same for a vertical span starting at row.
void shade_composite_column(canvas* c, picture* stop_layer, int16_t row, int16_t column, int16_t count,
                            uint32_t* out);
// One layer's row (layer coordinates) shaded by its own depth.
void get_cached_composite_row(canvas* c, picture* layer, int16_t row, int16_t start, int16_t count,
                              uint32_t* out);
