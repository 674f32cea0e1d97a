/*
 * Routes stroke and fill colours either to the defaults for new shapes or to the selected shapes.
 * A palette colour goes through apply_palette_colour, which picks the target by the current tool
 * and redraws the matching element; the setters for selected shapes skip that choice and redraw
 * nothing. Colours are masked to 24 bits wherever they are stored, passed on or read back.
 */
#include "Shapes/shape_colors.h"

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Shapes/shape_attributes.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_tool_prefs.h"

namespace {
// While this is null, colours for the selection go to shape_attr_values instead.
selected_shapes_color_proc g_give = nullptr;
bool g_colours_held_by_dialog = false;

bool tool_makes_shapes(int16_t kind) {
    return kind >= tool_kind_shape_maker && kind <= tool_kind_shape_mover_second;
}

// Both ends of the range count; the ctrl variant is tested by itself.
bool tool_selects_shapes(int16_t kind) {
    return (kind >= tool_kind_shape_selection && kind <= 21) || kind == tool_kind_shape_selection_ctrl;
}

// With a procedure installed nothing is staged here, so current_shape_stroke_color and
// current_shape_fill_color change only once the staged record does.
void pass_colour_to_selected_shapes(bool stroke, uint32_t color, bool live) {
    color &= 0xFFFFFF;
    if (g_give != nullptr)
        g_give(stroke, color, live);
    else
        stage_shape_attr(stroke ? shape_attr_stroke_color : shape_attr_fill_color, static_cast<int32_t>(color),
                         nullptr);
}

void apply_palette_colour(bool stroke, uint32_t color, bool live) {
    // The colour is dropped, not kept for when the dialog lets go.
    if (g_colours_held_by_dialog) return;
    if (tool_makes_shapes(current_tool_kind)) {
        // live plays no part here: every step of a drag sets the default.
        if (stroke)
            set_default_shape_stroke_color(color);
        else
            set_default_shape_fill_color(color);
        redraw_element(stroke ? kElementPBDefaultShapeStrokeColor : kElementPBDefaultShapeFillColor, true);
    } else if (tool_selects_shapes(current_tool_kind)) {
        pass_colour_to_selected_shapes(stroke, color, live);
        redraw_element(stroke ? kElementPBShapeStrokeColor : kElementPBShapeFillColor, true);
    }
}
} // namespace

void set_selected_shapes_color_proc(selected_shapes_color_proc give) {
    g_give = give;
}

uint32_t current_shape_stroke_color() {
    return shape_attr_values.stroke_color & 0xFFFFFF;
}
uint32_t current_shape_fill_color() {
    return shape_attr_values.fill_color & 0xFFFFFF;
}
void set_selected_shapes_stroke_color(uint32_t color) {
    pass_colour_to_selected_shapes(true, color, false);
}
void set_selected_shapes_fill_color(uint32_t color) {
    pass_colour_to_selected_shapes(false, color, false);
}
uint32_t default_shape_stroke_color() {
    return shape_tool_prefs.stroke_color & 0xFFFFFF;
}
uint32_t default_shape_fill_color() {
    return shape_tool_prefs.fill_color & 0xFFFFFF;
}
// Writes both records, as default_shape_stroke_color reads only the preferences and the two must
// agree.
void set_default_shape_stroke_color(uint32_t color) {
    shape_tool_prefs.stroke_color = color & 0xFFFFFF;
    default_shape_attributes.stroke_color = color & 0xFFFFFF;
}
void set_default_shape_fill_color(uint32_t color) {
    shape_tool_prefs.fill_color = color & 0xFFFFFF;
    default_shape_attributes.fill_color = color & 0xFFFFFF;
}

void apply_color_to_shape_stroke(uint32_t color, bool live) {
    apply_palette_colour(true, color, live);
}
void apply_color_to_shape_fill(uint32_t color, bool live) {
    apply_palette_colour(false, color, live);
}

void set_shape_colors_held_by_dialog(bool held) {
    g_colours_held_by_dialog = held;
}
