/*
 * Carries the edited colour from paint_colors to the brush state, shapes, text, sliders and colour
 * elements. take_edited_color stores a new colour and its HSL form first, then runs the same
 * update, so both forms agree.
 */
#include "Color/apply_current_color.h"

#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "ColorManagement/gradient_record.h"
#include "ColorManagement/printable_colors.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Shapes/shape_colors.h"

void apply_current_color(int16_t type) {
    // Both pointers are followed below, so they are set up first if either is null.
    if (!paint_colors.edited || !paint_colors.edited_hsl) reset_colors();
    const uint32_t colour = *paint_colors.edited;
    *paint_colors.edited_hsl = rgb_to_hsl(colour);
    // Type 1 means the current colour and 0 whichever is being edited; any other value goes to the
    // background.
    const bool current = type == 1 || (type == 0 && primary_color_edited());
    if (current) {
        set_brush_state_cur_color(colour);
        apply_color_to_shape_stroke(colour, false);
        limit_to_printable(&engine_color_state.current_color);
    } else {
        set_brush_state_bkg_color(colour);
        apply_color_to_shape_fill(colour, false);
        limit_to_printable(&engine_color_state.background_color);
    }
    sync_color_sliders();
    brush_color_change(current);
    apply_color_to_text(false);
    redraw_color_elements(false, false);
    redraw_color_elements(true, false);
    update_color_value_elements(false);
}

// With primary false only the background element is redrawn, so apply_current_color calls this
// twice to cover both.
void redraw_color_elements(bool primary, bool redraw) {
    // A gradient of the current colours follows them.
    update_colour_gradient();
    if (!primary) {
        redraw_element(kElementBackgroundColor, redraw);
        return;
    }
    redraw_element(kElementCurrentColor, redraw);
    redraw_element(kElementCurrentColor2, redraw);
    redraw_element(kElementFillPreview, redraw);
    if (paint_colors.edited) set_element_data(kElementCurrentColor, paint_colors.edited, redraw);
    // What the bucket fills with shows the current colour too.
    redraw_element(kElementFillSelector, redraw);
}

void take_edited_color(uint32_t color) {
    if (!paint_colors.edited || !paint_colors.edited_hsl) reset_colors();
    *paint_colors.edited = color;
    *paint_colors.edited_hsl = rgb_to_hsl(color);
    // Type 0 lets the colour being edited decide where the new value goes.
    apply_current_color(0);
}
