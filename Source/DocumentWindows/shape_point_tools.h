#pragma once
// The point edits that find their place by a point of the picture: adding an anchor on the segment under
// it, removing the anchor under it and cutting the path there (each one undo step and one recorded
// control_point_add, control_point_sub or scissors_click token), and the handle move of the control point
// tool as a control_point_wing_change token, which names the handle by a point locator and replays the
// move from the offset.
#include <cstdint>
#include <span>
#include <string>

#include "Base/fixed_point.h"
#include "Scripts/script_registry.h"

struct event_record;
struct script_session;
struct shape_layer;

// A press in the current document's window with a point tool in hand (kinds 18 to 21): the add and
// remove point tools act at the press; the scissors close while the button is held and cut where it was
// pressed once it comes up; the convert point tool follows the mouse to the release and turns the anchor
// or handle pressed (corner_point_operation). Result 1 when a point tool took the press.
int16_t shape_point_tool_click(event_record* event);

// A new anchor where the segment under the point (within 2 window pixels, no anchor within reach) is cut,
// selected with its handles shown; a beep when there is none.
int16_t add_control_point_at(FixedPoint point);
// The anchor under the point deleted, its neighbours bridged; a beep when there is none.
int16_t remove_control_point_at(FixedPoint point);
// The path cut at the anchor or segment point under it: an open path becomes two that share the cut
// anchor, a closed one opens there (a child path taken out of its compound first). Nothing at the first or
// last anchor of an open path.
int16_t cut_path_at(FixedPoint point);

void record_control_point_add(FixedPoint point);
void record_control_point_sub(FixedPoint point);
void record_scissors_click(FixedPoint point);

// Records the move of a handle of point `point` of the shape (part 2 its control 1, 3 its control 2) by the
// offset; nothing when the shape is not in the current document.
void record_wing_change(const shape_layer* shape, int16_t point, int16_t part, uint8_t corner, uint8_t preserve,
                        const FixedPoint* offset);
// Writes the token with the locator text into the session, or without one to every recorder.
void write_wing_change(script_session* session, const std::string& locator, uint8_t corner, uint8_t preserve,
                       const FixedPoint* offset);
// Moves handle `part` of the point by the offset as the control point tool's drag does: with corner the
// anchor's corner mark flips first; a smooth anchor's opposite handle is mirrored (preserve 0) or turned
// keeping its length (preserve 1). One undo step.
void change_wing(shape_layer* shape, int16_t point, int16_t part, uint8_t corner, uint8_t preserve,
                 FixedPoint offset);

std::span<const script_command_handler> shape_point_tool_handlers();
