#pragma once
// The frame of the selected shape layers with its eight handles, numbered around the box with v growing
// downward: 0 lower left, 1 left side, 2 upper left, 3 top, 4 upper right, 5 right side, 6 lower right,
// 7 bottom. A press on a handle scales about the opposite one (Shift keeps the proportions), rotates about
// the centre or skews against the opposite side; each drag is one undo step and records its command on
// the release.
#include <cstdint>

#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;

// The union of the outline bounds of the selected shape layers (groups entered); false with none.
bool selected_shapes_frame(canvas* c, LongRect* out);
// The handle within 4 window pixels of the window point, or -1.
int16_t shape_frame_handle_at(canvas* c, Point window);
// Paints the eight handles of the frame in the document window (nothing without selected shapes).
void draw_shape_frame_handles(const canvas* c);

void track_shape_scale(event_record* event, int16_t handle);
void track_shape_rotation(event_record* event);
void track_shape_skew(event_record* event, int16_t handle);
