/*
 * Replaces the flags and fill colour of default_shape_attributes, leaving its other fields as they
 * were.
 */
#include "Shapes/shape_defaults.h"

#include "Shapes/shape_layer.h"

shape_defaults_record shape_defaults;

void take_shape_defaults() {
    default_shape_attributes.flags = shape_defaults.flags & ~shape_flag_open;
    default_shape_attributes.fill_color = shape_defaults.fill_color;
}
