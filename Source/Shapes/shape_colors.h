#pragma once
// The stroke and fill colours of the selected shapes and of new shapes (0x00RRGGBB), as the shape colour
// selectors show and set them, and the colours the colour palette sets while a shape tool is in hand.
#include <cstdint>

// The document's selected shapes take the colours set below through this procedure (installed by the
// shell); without it the colours are only staged (shape_attr_values).
// live: the colour is still being dragged (the undo step and the token wait for the value that is not).
using selected_shapes_color_proc = void (*)(bool stroke, uint32_t color, bool live);
void set_selected_shapes_color_proc(selected_shapes_color_proc give);

// The selected shapes' colours are the staged ones, which the property bar's refresh gathers from them.
uint32_t current_shape_stroke_color();
uint32_t current_shape_fill_color();
// Gives the colour to the selected shapes (the selector that chose it redraws its element).
void set_selected_shapes_stroke_color(uint32_t color);
void set_selected_shapes_fill_color(uint32_t color);
// The colours of new shapes, kept in the shape tool preferences and in default_shape_attributes.
uint32_t default_shape_stroke_color();
uint32_t default_shape_fill_color();
void set_default_shape_stroke_color(uint32_t color);
void set_default_shape_fill_color(uint32_t color);

// A colour the colour commands set (the current colour for the stroke, the background colour for the
// fill): with a tool that makes shapes (kinds 12 to 15) it becomes the colour of new shapes (element 388,
// 389 redrawn); with a shape selection tool (kinds 17 to 21 and 28) the selected shapes take it; with
// other tools, or while the colours go to the shape attributes dialog, nothing. live while the colour is
// still dragged: the selected shapes follow it and make one undo step and one token of the whole drag.
void apply_color_to_shape_stroke(uint32_t color, bool live);
void apply_color_to_shape_fill(uint32_t color, bool live);
// While the shape attributes dialog runs it takes the palette's colours itself.
void set_shape_colors_held_by_dialog(bool held);
