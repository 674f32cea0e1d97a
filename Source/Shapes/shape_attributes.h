#pragma once
// The thirteen attributes of a shape's look as the shape attribute commands and the shape attributes
// dialog stage them (one program-wide record), and the step that gives one of them to one shape.
#include <cstdint>

struct shape_layer;

// The attributes in their fixed order: presence flags, token values and dialog items follow it.
enum shape_attr_item : int16_t {
    shape_attr_stroke = 0,
    shape_attr_stroke_color = 1,
    shape_attr_stroke_width = 2,
    shape_attr_stroke_opacity = 3,
    shape_attr_cap = 4,
    shape_attr_join = 5,
    shape_attr_miter_limit = 6,
    shape_attr_fill = 7,
    shape_attr_fill_color = 8,
    shape_attr_fill_opacity = 9,
    shape_attr_even_odd = 10,
    shape_attr_flatness = 11,
    shape_attr_name = 12,
};
constexpr int kShapeAttrCount = 13;
// A shape's name keeps at most this many characters, so that it survives a save.
constexpr int kShapeNameLongest = 31;

// The ranges a value may take, wherever it comes from (a text line, a played token, the dialog).
constexpr int32_t kShapeStrokeWidthMost = 50 << 16; // 16.16
constexpr int32_t kShapeMiterLimitMost = 50 << 16;  // 16.16
constexpr int32_t kShapeFlatnessMost = 100 << 16;   // 16.16
constexpr int32_t kShapeOpacityFull = 0x10000;      // 16.16 1.0
constexpr int16_t kShapeCapJoinMost = 2;

struct shape_attr_record {
    uint8_t stroke_on;
    uint32_t stroke_color; // 0x00RRGGBB
    int32_t stroke_width;  // 16.16
    uint16_t stroke_opacity; // 0xFFFF opaque
    int16_t cap;
    int16_t join;
    int32_t miter_limit; // 16.16
    uint8_t fill_on;
    uint32_t fill_color;
    uint16_t fill_opacity;
    uint8_t even_odd;
    int32_t flatness;        // 16.16
    unsigned char name[33]; // length-prefixed
};

// What was last applied or shown.
extern shape_attr_record shape_attr_values;

// A 16.16 opacity as a shape stores it: exactly 1.0 becomes 0xFFFF, any other value its low 16 bits.
uint16_t stored_shape_opacity(int32_t value);
// The whole number a shape keeps of a 16.16 flatness, held to 1..100.
int16_t shape_flatness_of(int32_t value);
// Holds a value read from a token to the range its text line can give (reals 16.16); the name is cut to
// its longest.
int32_t held_shape_attr_value(int16_t item, int32_t value);

// Stores the item's value into shape_attr_values (value for every item but the name, name for it).
void stage_shape_attr(int16_t item, int32_t value, const unsigned char* name);
// The value the item has in shape_attr_values, as a token carries it (opacities zero-extended).
int32_t staged_shape_attr(int16_t item);

// Gives the shape the item's staged value: its flags, colours, widths, cap or join, miter limit,
// flatness or name. Its renderings are dropped where its look changes and its bounds recomputed where its
// outline does; answers whether its area needs redrawing (the caller redraws it, before and after).
bool apply_shape_attr(shape_layer* shape, int16_t item);
// The shape's value of the item as a token carries it (the name excepted).
int32_t shape_attr_of(const shape_layer* shape, int16_t item);
// Loads every staged value from the shape.
void stage_shape_attrs_of(const shape_layer* shape);
// Whether the shape's value of the item equals the staged one.
bool shape_attr_matches(const shape_layer* shape, int16_t item);
