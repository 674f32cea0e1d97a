#pragma once
// Start-up of the selection tools: their buffers and the magic wand's tables.
#include <cstdint>

[[nodiscard]] bool alloc_selection_tool_buffers();
void init_magic_wand_tables();
