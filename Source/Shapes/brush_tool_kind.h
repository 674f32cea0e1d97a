#pragma once
// Which tools paint with the brush.

// True when the current tool kind is a brush kind (1 brush, 9, 10 clone, 11).
bool is_brush_tool_current();
