#pragma once
// Effects > Orientation > Scale: the dialog of the two percentages (96) and the preview box with eight
// handles shown on the document while it is up, whose handles the user may drag in the document window.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// A point of the box in picture pixels.
struct box_point {
    double h = 0, v = 0;
};

// Four corners (upper left, upper right, lower right, lower left) and the midpoints of the top, right,
// bottom and left sides.
struct preview_box {
    box_point c[4];
    box_point m01, m12, m23, m30;
};

void box_midpoints(preview_box* box);
void box_from_rect(const Rect& r, preview_box* box);
// Corners scaled about their mean point, midpoints made again.
void scale_box_about_centre(preview_box* box, double sx, double sy);

// How the box reaches the document window's pixels and back; the document windows, which own the view,
// install them.
using box_to_window_mapping = Point (*)(const canvas* c, FixedPoint picture);
using box_to_picture_mapping = FixedPoint (*)(const canvas* c, Point window);
void set_preview_box_mappings(box_to_window_mapping to_window, box_to_picture_mapping to_picture);

// With the canvas's window as the port: a 5 by 5 inverted square on each of the eight points and the
// outline through the corners in exclusive or; drawing it again takes it away. Nothing without a window
// or mappings.
void draw_preview_box(canvas* c, const preview_box& box);
// Whether the window point lies from 2 pixels before to 3 pixels after the box point's window place.
bool hit_preview_point(canvas* c, const box_point& point, Point window);

// The handles in the order they are tried: c0, c1, c2, c3, then the top, bottom, right and left sides.
enum class box_handle { c0, c1, c2, c3, top, bottom, right, left, none };
box_handle preview_handle_at(canvas* c, const preview_box& box, Point window);
// The box as a drag of the handle by (dh, dv) picture pixels from the press makes it of the box at the
// press; constrain keeps the aspect ratio (width over height at the dialog's start), from_centre moves
// the opposite side or corner the other way.
preview_box dragged_box(const preview_box& at_press, box_handle handle, double dh, double dv, bool constrain,
                        bool from_centre, double aspect);

// The Scale dialog over the current document; 1 when the scale was applied (one step, one token), 0 when
// cancelled.
int16_t scale_dialog();
// The Scale menu command: a selection with no layer under it is first lifted into one, a layer whose
// pixels are not its own must be committed, then the dialog; a lifting is undone when the dialog is
// cancelled.
void scale_menu_command();
