#pragma once
// Turning, scaling and slanting a text by the handles of its layer's bounds: each drag changes the
// text's own parameters (angle, point size and ratio, slant) and moves its origin so that the side or
// corner opposite the handle stays where it was; the text is redrawn after every step. Handles are
// numbered 0 bottom left, 1 left middle, 2 top left, 3 top middle, 4 top right, 5 right middle,
// 6 bottom right, 7 bottom middle.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Shapes/float_geometry.h"

struct canvas;
struct event_record;
struct text_block;
struct text_layer;

// The handle of the layer's bounds under a window point (within a few screen pixels), -1 for none.
int16_t text_frame_handle_at(const canvas* c, const text_layer* layer, Point window);
// Each follows the mouse from the press until the release.
void track_text_rotation(text_block* b, const event_record* event);
void track_text_scaling(text_block* b, const event_record* event, int16_t handle);
// Handles 1, 3, 5 and 7 only.
void track_text_slant(text_block* b, const event_record* event, int16_t handle);
// A press on a handle of the current text layer: one undo step holding the text's parameters, then with
// the command modifier an even handle turns the text and an odd one slants it, without it the handle
// scales it. False, nothing done, when the press is on no handle.
bool track_text_frame_handle(canvas* c, text_layer* layer, const event_record* event);
// Editing the curve a text is laid along, each from the press to the release: a curve handle dragged
// (with nothing under the press but inside the text and the command or control key held, the whole
// curve moved), an anchor added where the press is and dragged, the anchor under the press deleted.
// Each change is one undo step holding the curve before it and is recorded as text_curve_change; a
// drag that never leaves the press by more than 3 window pixels is neither.
void track_curve_handle(text_block* b, const event_record* event);
void track_curve_point(text_block* b, const event_record* event);
void delete_curve_point_at(text_block* b, const event_record* event);
// A press of the shape selection tools on the current text layer: with Alt on an anchor it deletes it,
// on a handle or on the text it drags, elsewhere it adds an anchor. Straight text has no curve to edit.
// False, nothing done, without a text layer.
bool track_text_curve_press(canvas* c, text_layer* layer, const event_record* event);
// The eight handles as small squares into a band of the view (w by h pixels, rows packed) within the
// area, the matrix taking picture points to band pixels.
void draw_text_frame_handles(const text_layer* layer, const float_affine& m, uint32_t* pixels, int32_t h, int32_t w,
                             const Rect& area);
