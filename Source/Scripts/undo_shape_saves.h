#pragma once
// Shapes saved whole in an undo step: the outline of a shape whose path a command changes, and the
// attributes (flags, name, opacities, stroke width, cap and join, miter limit, flatness, colours) of a shape whose look it changes. Applying a
// step exchanges the saved state with the shape's, so the same save serves undo and redo.
#include <cstdint>

#include "Base/long_rect.h"
#include "Base/ring_list.h"
#include "Pictures/picture.h"

struct shape_layer;
struct undo_record;

struct shape_points_save {
    shape_points_save* next;
    shape_points_save* prev;
    shape_layer* shape;
    uint32_t flags;
    int16_t point_count;
    Handle points; // a copy of the point block, owned by the save
    LongRect outline_bounds;
    Rect bounds;
    int16_t origin_h, origin_v;
};

struct shape_attributes_save {
    shape_attributes_save* next;
    shape_attributes_save* prev;
    shape_layer* shape;
    uint32_t flags;
    unsigned char name[32];
    uint16_t fill_opacity, stroke_opacity;
    int32_t stroke_width;
    uint32_t fill_color, stroke_color;
    uint8_t cap_join;
    int32_t miter_limit;
    int16_t flatness;
};

// Adds a save of the shape's outline at the front of the open step's shape_points list.
void undo_save_shape_points(shape_layer* shape);
// Adds a save of the shape's attributes at the back of the open step's shape_attributes list.
void undo_save_shape_attributes(shape_layer* shape);
// Exchanges every outline save with its shape: backward from the back of the list, forward from the front.
void exchange_shape_points(undo_record* r, bool backward);
// Exchanges every attribute save with its shape, from the back of the list.
void exchange_shape_attributes(undo_record* r);
// Frees the saves of both lists with what they hold (part of releasing a record).
void free_shape_saves(undo_record* r);
