#pragma once
// The shape attribute commands: any of the thirteen staged attributes given to the selected shapes
// ("set_shape_attr"), all of them made the attributes of new shapes ("set_def_shape_attr"), and the
// default fill or stroke colour given to the selected shapes ("shape_fill_color", "shape_stroke_color").
// Each change of the selected shapes is one undo step; each command records itself again when played.
#include <cstdint>

#include "Pictures/selected_shapes.h"

struct canvas;
struct script_session;
struct script_token;

constexpr int16_t kShapeFillColorCommand = 207;
constexpr int16_t kShapeStrokeColorCommand = 208;
constexpr int16_t kSetShapeAttrCommand = 214;
constexpr int16_t kSetDefShapeAttrCommand = 227;

// Opens a shape attribute undo step on the document (tagged with the command) and saves the attributes
// of every selected shape into it; false when the step cannot be opened.
bool open_shape_attributes_undo(canvas* c, int16_t command);
// Gives the staged value of the item to every selected shape of the current document (through selected
// groups at any depth) and redraws what changed; the width, fill and fill opacity fields follow.
void apply_shape_attr_to_selected(int16_t item);
// The property bar's stroke and fill of the selected shapes: the staged value given to them as one undo
// step recorded as set_shape_attr; elements 382 "PB Shape Stroke", and 383 "PB Shape Fill" with 317
// "Shape Fill", show it.
void set_selected_shapes_stroked(uint8_t on);
void set_selected_shapes_filled(uint8_t on);
// The property bar's colour selectors and the colour palette: the stroke (or fill) colour given to the
// selected shapes in the same way (the shapes' colour procedure, Shapes/shape_colors.h); with no shape
// selected it is only staged. A dragged colour (live) is one undo step, opened by its first value, and
// one token, written with the value that is not live.
void give_selected_shapes_color(bool stroke, uint32_t color, bool live);
// Makes the staged values the attributes of new shapes (stroke and fill as set_default_stroked and
// set_default_filled take them) and saves them with the shape tool preferences.
void apply_shape_defaults();
// The default fill (or stroke) colour of new shapes given to every selected shape: one undo step, its
// area redrawn where that part is drawn, and the shape_fill_color (shape_stroke_color) token recorded.
void give_default_shape_color(bool stroke);
// The current colour becomes the stroke colour of new shapes and the background colour their fill colour;
// with tool kinds 14 and 15 new shapes are then filled and not stroked, with 12 and 13 stroked and not filled.
void reset_shape_tool();

// Writes a set_shape_attr token with the present items (thirteen bytes, nonzero present) taken from the
// staged values, or the set_def_shape_attr token of all of them, to every recording session.
void record_set_shape_attr(const uint8_t presence[13]);
void record_set_def_shape_attr();

bool set_shape_attr_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
bool set_def_shape_attr_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias);
bool shape_fill_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool shape_stroke_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias);
