#pragma once
// The cursor of the text and shape tools over the current document. While Control is held without Shift the
// tools stand in for the layer adjuster: its cursor shows, the tool property bar shows the layer adjuster's
// page and, for one selected shape, that shape's stroke width, opacity and fill; letting go brings back the
// page that was showing.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"

// The cursor id for the tool when no modifier mode is on: the text tool's over the current text layer's text
// or elsewhere, the shape tools', the lasso's, else default_cursor.
int16_t layer_tool_cursor_id(int16_t tool, bool over_text, int16_t default_cursor);
// The step of the document window's hover for these tools: sets the cursor as above, entering or leaving the
// modifier mode.
void update_layer_tool_cursor(int16_t default_cursor, const event_record* event);
// True while the modifier mode is on.
bool layer_tool_modifier_mode();
// Ends the modifier mode as letting go of Control does, bringing back the page that was showing; nothing
// while it is off. For when the document stops being the one under the pointer in front (another or no
// document current, a dialog over it, another tool chosen): no hover over it can end the mode then.
void end_layer_tool_modifier_mode();
