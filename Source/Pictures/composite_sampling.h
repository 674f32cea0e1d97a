#pragma once
// The colour the user sees at a point: the document's pixel with every visible layer combined over
// it, at integer points, up to a given layer, as a bilinear neighbourhood, averaged over five points,
// over the paper colour, and for the children of a group over white.
#include <cstdint>

#include "Pictures/picture.h"

// One source pixel over one destination pixel, the way the layer composites.
void combine_pixel_as_layer(const picture* layer, uint32_t* dst, uint32_t src);
uint32_t get_composite_pixel(canvas* doc, int16_t x, int16_t y);
uint32_t get_composite_pixel_below(canvas* doc, picture* stop_layer, int16_t x, int16_t y);
uint32_t get_composite_pixel_averaged(canvas* doc, int16_t x, int16_t y, int32_t radius);
void fetch_composite_neighbourhood(canvas* doc, int32_t x, int32_t y, uint32_t* upper, uint32_t* lower,
                                   int32_t* fx, int32_t* fy, const int32_t* area, int32_t area_shift);
void fetch_composite_neighbourhood_below(canvas* doc, picture* stop_layer, int32_t x, int32_t y,
                                         uint32_t* upper, uint32_t* lower, int32_t* fx, int32_t* fy,
                                         const int32_t* area, int32_t area_shift);
uint32_t sample_picture_color(canvas* doc, int32_t x, int32_t y);
uint32_t sample_layer_color(canvas* doc, picture* stop_layer, int32_t x, int32_t y);
uint32_t get_layer_pixel_over_paper(canvas* doc, picture* layer, int16_t x, int16_t y);
uint32_t get_children_composite_pixel(picture* container, int16_t x, int16_t y);

// A layer's values under the document positions cx, cy (upper-left, upper-right, lower-left,
// lower-right), positions outside its plane taking its nearest pixel; with_wet lays its wet paint over
// them.
void fetch_layer_pairs_at(picture* layer, const int32_t* cx, const int32_t* cy, uint32_t* upper,
                          uint32_t* lower, bool with_wet);
