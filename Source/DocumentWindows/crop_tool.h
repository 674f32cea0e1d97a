#pragma once
// The crop tool (tool kind 7) in the document window: a press outside the crop rectangle drags a new one,
// a press on an edge or corner handle reshapes it, a press inside crops the canvas to it. While the tool is
// in hand the rectangle shows as an animated outline; during a drag as an inverting one.
#include <cstdint>

struct event_record;

// The press of the crop tool in the current document window; follows the mouse until the release.
void crop_tool_press(const event_record* event);
// One idle step of the animated outline (at most every 4 ticks); true while the outline is on the screen,
// so that the event loop wakes again soon.
bool animate_crop_outline();
// Takes the animated outline away with the next redraw (another tool is in hand).
void erase_crop_outline();
// The drag's inverting outline of the current crop rectangle, after taking away the one drawn before;
// erase_only only takes it away.
void draw_crop_drag_outline(uint8_t erase_only);
