#pragma once
// The family of cursors the brush and tool cursors are drawn from, chosen in the preferences.
#include <cstdint>

constexpr int kCursorFamilySize = 8;
// The eight cursor resource ids of the chosen family, in table order.
extern int16_t family_cursor_ids[kCursorFamilySize];

// Fills the table from the family number (2 to 6; any other gives the standard family).
void select_cursor_family(int32_t family);
