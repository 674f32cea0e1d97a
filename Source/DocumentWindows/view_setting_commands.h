#pragma once
// View settings that palette controls set by name: the canvas rotation, the zoom pop-up, the selection
// tools' modes and the perspective grid.
#include <cstdint>

#include "DocumentWindows/vanishing_point_grid.h"
#include "Platform/DAR32_14/dar_types.h"

// Rotates the current document's view to the angle (radians): the angle as 16.16, its rotation matrix,
// the view rebuilt, and element 96 "Canvas Rotation Angle" shows it within 0 .. 2 pi. Nothing without
// a current document.
void set_canvas_rotation(double angle);

// The zoom factor (16.16) of a zoom step: 1 to 9 give 2, 3, 4, 5, 6, 8, 10, 12, 16; -1 to -11 give 1/2,
// 1/3, 1/4, 1/5, 1/6, 1/8, 1/10, 1/12, 1/15, 1/20, 1/24; any other step 1.
Fixed zoom_factor_for_step(int16_t step);
// Stores the zoom pop-up's choice (from 0).
void set_zoom_popup_index(int16_t choice);
int16_t zoom_popup_index();
// With a current document, zooms it to the factor of step (choice - 11) unless it is already there.
void apply_zoom_popup_index();

// The selection tools' mode and the magic wand's selection mode (0, 1, 2; 2 the default). The selection
// tools' mode is the lasso's too (set_freehand_combine_mode).
void set_selection_mode(int16_t mode);
int16_t selection_mode();
void set_wand_selection_mode(int16_t mode);
int16_t wand_selection_mode();

// Adds the current document's canvas rectangle to its front window's area to be redrawn; nothing
// without a current document or a front document window.
void invalidate_canvas_window();
// The grid palette's preset pop-up and its two buttons: the preset commands of grid_preset_commands.h.
void load_perspective_grid_preset(ConstStringPtr name);
void add_perspective_grid_preset();
void delete_perspective_grid_preset();
