#pragma once
// Shape layers: a vector outline (a frisket of straight segments, canvas coordinates in 16.16) filled
// and stroked with colours of their own, each part with its opacity and composite method, and the
// pixel renditions of the two parts that compositing uses when they have been made.
#include <cstdint>

#include "Pictures/picture.h"

struct frisket;

// Shape flags in the layer header.
constexpr uint32_t shape_flag_filled = 2;
constexpr uint32_t shape_flag_stroked = 4;
constexpr int kShapeFillMethodShift = 20;   // bits 20-25
constexpr int kShapeStrokeMethodShift = 26; // bits 26-31

struct shape_layer : layer_header {
    frisket* path;         // the outline; null: nothing to draw
    uint16_t fill_opacity; // 0xFFFF full
    uint16_t stroke_opacity;
    int32_t stroke_width; // 16.16
    int16_t point_count;
    uint32_t fill_color;   // 0x00RRGGBB
    uint32_t stroke_color; // 0x00RRGGBB
    picture* fill_rendition;
    picture* stroke_rendition;
    list_node sub_shapes;
};

inline shape_layer* as_shape(layer_header* l) {
    return static_cast<shape_layer*>(l);
}
int16_t shape_fill_method(const shape_layer* shape);
int16_t shape_stroke_method(const shape_layer* shape);

// A filled shape without an outline, opacities full; null when memory is short.
shape_layer* new_shape_layer();
// Frees the outline, the renditions and the sub-shapes with the record.
void free_shape_layer(shape_layer* shape);
// The bounds of the outline outset by half the stroke width when stroked (unchanged without outline).
void compute_shape_bounds(shape_layer* shape);
// Draws the fill (stroke false) or the stroke into rows of 32-bit pixels with the part's opacity and
// composite method: buffer holds rows rows of row_length pixels covering buffer_rect (canvas
// coordinates); only pixels inside clip are drawn. Pixel centres decide coverage.
void render_shape(shape_layer* shape, const Rect* clip, uint32_t* buffer, int16_t rows, int16_t row_length,
                  const Rect* buffer_rect, bool stroke);
// Renders the fill (when filled) and the stroke (when stroked with a positive width) into new layer
// pictures over the shape's bounds, each with its part's colour, opacity and composite method; a part
// not drawn gives null. False, with nothing made, when a picture cannot be had.
bool rasterize_shape(shape_layer* shape, picture** fill_out, picture** stroke_out);
// Whether a canvas pixel's centre lies inside the fill or the stroke of the shape.
bool shape_covers(const shape_layer* shape, int32_t x, int32_t y, bool stroke);
