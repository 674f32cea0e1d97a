#pragma once
// The tool property bar's option rows for the current tool.

// Rebuilds the rows for the current tool kind. The property bar is not built yet: nothing changes.
void build_tool_property_bar();
