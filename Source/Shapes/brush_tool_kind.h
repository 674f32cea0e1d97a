#pragma once
// Which tools paint with the brush.

// True when the current tool kind is a brush kind (is_brush_kind).
bool is_brush_tool_current();
