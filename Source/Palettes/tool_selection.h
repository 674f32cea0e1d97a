#pragma once
// The tool in hand: the one place that changes the current tool kind, the tool property bar's page that
// follows it, the toolbox's sixteen buttons with their double-click actions and flyouts, the sub-tools of
// the tool groups, and the two script commands that replay tool changes.
#include <cstdint>
#include "Controls/element_ids.h"

class rect_rb_icon_object;
struct radio_group;
struct script_session;
struct script_token;

constexpr int16_t kToolboxPaletteId = 1;
constexpr int16_t kBrushSelectorPaletteId = 2;
constexpr int16_t kToolPropertyBarId = 3;
constexpr int16_t kToolboxButtons = 16;

// The toolbox's buttons in index order, as tool kinds.
extern const int16_t toolbox_tools[kToolboxButtons];

extern int16_t adjuster_sub_tool;  // 0 or 1, the adjusters' group (kinds 2 and 8)
extern int16_t selection_sub_tool; // 0..2, the selection shapes' group (kinds 3, 4, 5)
extern int16_t view_sub_tool;      // the grabber's group (kinds 25, 26)

// Leaves the old tool, enters the new one and records the change when the kind differs; the common state
// ("Current Tool", the brush caution, the Last Effect items) is brought up to date either way.
void set_tool_kind(int16_t kind);
// Shows the tool's page on the tool property bar, then makes it current. Nothing at all without the
// property bar.
void select_tool(int16_t kind);
// The double-click action of toolbox button index (0..15; others are ignored).
void toolbox_double_click(int16_t index);
// Opens the flyout strip of a toolbox button with a group, tracks the mouse until release and selects the
// tool of the cell released on (nothing outside the strip).
void tool_flyout(rect_rb_icon_object* button, radio_group* group);
// Cell i of a flyout strip whose buttons are w by h, in the strip window's coordinates.
void flyout_cell_rect(int16_t i, int16_t w, int16_t h, bool themed, int16_t out[4]);
void select_sub_tool(int16_t sub_index);
void select_view_sub_tool(int16_t ignored, int16_t sub_index);
int16_t current_sub_tool();
// (is_brush_kind: Base/current_document.h; is_brush_tool_current: Shapes/brush_tool_kind.h.)
// The page of tool property bar that shows the tool's options, -1 for none.
int16_t tool_page_of_kind(int16_t kind);

// new_tool into every recording session, and into one session.
void record_tool_change(int16_t kind);
void write_tool_token(script_session* session, int16_t kind);

// Script commands new_tool (opcode 42) and sub_tool (opcode 237).
bool new_tool_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias);
bool sub_tool_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias);
