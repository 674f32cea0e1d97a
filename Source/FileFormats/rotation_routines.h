#pragma once
// The steps the rotation commands take through this subsystem: committing a layer before the whole
// canvas turns, recording a canvas turned by 180 degrees as one "canvas_rotate", and drawing the rotation
// outline again over a freshly redrawn document window, and turning a shape layer or a group of shapes.
#include <cstdint>

#include "Base/fixed_point.h"

struct canvas;
struct event_record;
struct picture;

// What the routines use of the edit operations, which live above this folder; the shell installs them.
struct rotation_services {
    float* rotate_angle;                              // the angle of "rotate" and "canvas_rotate", degrees
    void (*record_rotate_token)(uint8_t canvas_rotate); // records the token with that angle
    void (*draw_rotate_outline)(canvas* c);             // inverts the outline shown while a turn is set up
    void (*rotate_shape_point)(FixedPoint* point);      // turns one point about the rotation centre
};
void set_rotation_services(const rotation_services& services);

// Turns the layer into a plain image layer as the commit of wet, shape, text and plug-in layers does, so
// that the canvas rotation can turn its pixels; what it answers is not needed.
bool commit_layer_for_rotation(picture* layer);
// Sets the rotation angle to 180 and records "canvas_rotate" with it. It turns nothing: the 180-degree
// command has flipped the canvas both ways already, and a script holds the one rotation in place of the
// two flips.
void record_canvas_rotate_180();
// The window-update step of the rotate dialogs: after the current document window was redrawn behind the
// dialog, draws the rotation outline over it again in that window. The event is not read.
void redraw_rotation_frame(event_record* event);
// Turns every point of a shape layer, or of every shape in a group, about the rotation centre, the area
// the layer covered before and the area it covers after both redrawn; another kind is only redrawn.
void rotate_shape_layer(picture* layer);
