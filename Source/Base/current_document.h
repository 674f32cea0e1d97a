#pragma once
// The document being worked on and the tool in hand: the shell globals that most of the program reads.
// Kept apart from app_globals.h, so that reading them pulls in none of the window layer's types.
#include <cstdint>

struct canvas;

// The kinds of tool in hand, as the toolbox, the scripts ("new_tool" takes 0 to 28) and the preferences
// store them. Kind 6, not named here, has no button and does nothing in a document.
enum ToolKind : int16_t {
    tool_kind_none = 0,
    tool_kind_brush = 1,
    tool_kind_layer_adjuster = 2,
    tool_kind_rectangular_selection = 3,
    tool_kind_oval_selection = 4,
    tool_kind_lasso = 5,
    tool_kind_crop = 7,
    tool_kind_selection_adjuster = 8,
    tool_kind_cloner = 9,
    tool_kind_rubber_stamp = 10,
    tool_kind_eraser = 11,
    // Kinds without a button of their own that the shape settings tell apart: the two that make new
    // shapes and the two that move shapes (and show the layer's position like the layer adjuster).
    tool_kind_shape_maker = 12,
    tool_kind_shape_maker_second = 13,
    tool_kind_shape_mover = 14,
    tool_kind_shape_mover_second = 15,
    tool_kind_text = 16,
    tool_kind_shape_selection = 17,
    // The point tools of the shape page of the property bar: each press adds an anchor on the segment
    // under it, removes the anchor under it, cuts the path there, or turns the anchor between smooth and
    // corner.
    tool_kind_add_point = 18,
    tool_kind_remove_point = 19,
    tool_kind_scissors = 20,
    tool_kind_convert_point = 21,
    tool_kind_dropper = 22,
    tool_kind_paint_bucket = 23,
    tool_kind_magnifier = 24,
    tool_kind_grabber = 25,
    tool_kind_rotate_page = 26,
    tool_kind_perspective_grid = 27,
    tool_kind_shape_selection_ctrl = 28, // the shape selection while Ctrl is held
};

// The brush kinds paint with the current brush variant.
inline bool is_brush_kind(int16_t kind) {
    return kind == tool_kind_brush || kind == tool_kind_cloner || kind == tool_kind_rubber_stamp ||
           kind == tool_kind_eraser;
}

extern canvas* current_canvas;    // null while no document is open
extern int16_t current_tool_kind; // the tool in hand: a ToolKind
