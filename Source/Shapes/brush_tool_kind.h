#pragma once
// Queries of the current tool kind, one definition for every caller, and the tools last picked from the
// toolbox's two flyout groups.
#include <cstdint>

// True when the current tool kind is a brush kind (is_brush_kind).
bool is_brush_tool_current();
// True for the control point tool (17) and the shape selection tool (28).
bool is_shape_edit_tool(int16_t kind);
// True for the point tools of the shape page: add point, remove point, scissors and convert point (18-21).
bool is_shape_point_tool(int16_t kind);
// The shape page's tool buttons by index, as "Set Shape Edit Tool" chooses them; the index of a kind among
// them (the shape selection's Ctrl mode counts as the shape selection), -1 for any other kind.
inline constexpr int16_t kShapeEditToolChoices[] = {21, 20, 19, 18, 17};
int16_t shape_edit_tool_index(int16_t kind);
// The current tool kind minus 1.
int16_t current_tool_index();

// The offset within its flyout group of the tool last picked from the group whose kinds count from 2
// (kind = offset + 2), and the same for the group counting from 3; both 0 at start. The toolbox writes them.
extern int16_t flyout_choice_kind2;
extern int16_t flyout_choice_kind3;
int16_t get_flyout_choice_kind2();
int16_t get_flyout_choice_kind3();
