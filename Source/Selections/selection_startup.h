#pragma once
// Start-up of the selection tools: their buffers.
#include <cstdint>

[[nodiscard]] bool alloc_selection_tool_buffers();
