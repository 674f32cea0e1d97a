#pragma once
// The float outline tree text keeps its glyphs in: each node one path of cubic segments in 32-bit
// floats with the drawing attributes of a shape; holes hang below the contour that holds them.
#include <cstdint>

#include "DrawKit/growable_array.h"
#include "Shapes/float_geometry.h"

// Seven words: flags (bits 16-19 the kind of the segment starting here, 1 a cubic; 0x100000 a corner),
// the anchor, the control leaving it and the control arriving at the next anchor.
struct float_shape_point {
    uint32_t flags;
    float_point anchor;
    float_point control1;
    float_point control2;
};

constexpr uint32_t kFloatShapeOpen = 1;
constexpr uint32_t kFloatShapeFilled = 2;
constexpr uint32_t kFloatShapeStroked = 4;
constexpr uint32_t kFloatShapeEvenOdd = 8;

struct float_shape {
    uint8_t tag = 0; // the text builder's
    uint32_t flags = 0;
    uint8_t state = 0;    // the text builder's
    uint8_t cap_join = 0; // low nibble cap, high nibble join
    uint32_t fill_color = 0;
    uint32_t stroke_color = 0;
    float stroke_width = 1.0f;
    float miter_limit = 1.0f;
    int16_t point_count = 0;
    // point_count + 1 records: a closed path's last is a copy of the first, and an open path's is the
    // point that closes it when a walk closes open paths.
    float_shape_point* points = nullptr;
    growable_array<float_shape*> children;
    float_rect bounds = empty_float_rect;
    int16_t orientation = 0; // 1 when the signed area is not negative
    float fill_opacity = 1.0f;
    float stroke_opacity = 1.0f;

    float_shape() = default;
    float_shape(const float_shape&) = delete;
    float_shape& operator=(const float_shape&) = delete;
};

// The defaults: open and filled, colours 0, width, miter limit and opacities 1, no points, empty bounds.
void init_float_shape(float_shape* node);
// Deletes every child, frees the points and releases the child list; the node stays.
void clear_float_shape(float_shape* node);
// Clears the node; bit 0 of free_flag also frees it.
void delete_float_shape(float_shape* node, uint32_t free_flag);
// The same curves traversed backwards (a closed path's closing segment too, and its closing copy
// rewritten); fewer than 2 points stay.
void reverse_float_shape_path(float_shape* node);
