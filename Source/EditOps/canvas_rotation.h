#pragma once
// Turning the whole document by an angle: the canvas's planes, every pixel layer (moved to its turned
// place) and every mask channel are sampled into new databases of the turned size, one row at a time under
// a progress bar the user can stop; the undo step keeps the old ones.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct picture;
struct Rect;

// The turned size of a height by width picture, each side rounded: width |cos| + height |sin| across.
// Worked out wide, so that a size past the 16-bit range shows as such.
void rotated_size(int32_t height, int32_t width, double degrees, int32_t* new_height, int32_t* new_width);

// degrees brought into (-180, 180], the form the rotation tokens record.
double normalized_turn_degrees(double degrees);

// Turns the current document by degrees (positive: counter-clockwise on the screen) as one undo step and
// records "canvas_rotate" with the angle brought into (-180, 180]. False with the document, its undo list
// and the script as they were: no document, a turned size outside 1..32767 pixels (message 350, before
// anything changes), a layer the user would not commit, memory, or a stop by the user (rolled back).
bool rotate_canvas(double degrees);
// The Rotate dialog (42) for the canvas: its angle field, OK turns the canvas, Cancel nothing.
void run_canvas_rotate_dialog();

// Dialog 42's angle field, showing preset_degrees: true on OK with the angle read, within -360..360, brought
// into (-180, 180]; false on Cancel or when the dialog cannot open. With outline_bounds (picture pixels) the
// outline of that rectangle is shown on the current document, turned by the angle as the field changes;
// dragging one of its corners turns it and sets the field.
bool ask_rotate_angle(double preset_degrees, double* degrees, const Rect* outline_bounds = nullptr);

// Turns the pixel layers among layers by degrees about the canvas point (pivot_h, pivot_v) as one undo step,
// each into new planes of its turned size (its mask with it). False with the document and its undo list as
// they were: no pixel layer, a turned size outside 1..32767 pixels (before anything changes), memory, or a
// stop by the user (rolled back). Records nothing.
bool rotate_pixel_layers(std::span<picture* const> layers, double degrees, double pivot_h, double pivot_v);

// The "canvas_rotate" script command.
std::span<const script_command_handler> canvas_rotate_script_handlers();
