/*
 * Keeps the cursor ids in use in one table, which is overwritten whole from a constant row.
 */
#include "AppShell/cursor_family.h"

#include <cstring>

int16_t family_cursor_ids[kCursorFamilySize] = {128, 132, 130, 135, 129, 134, 131, 133};

namespace {
const int16_t kFamilies[][kCursorFamilySize] = {
    {128, 132, 130, 135, 129, 134, 131, 133}, // standard
    {253, 254, 253, 254, 253, 254, 253, 254}, // 2
    {252, 252, 252, 252, 252, 252, 252, 252}, // 3
    {228, 232, 230, 235, 229, 234, 231, 233}, // 4
    {236, 240, 238, 243, 237, 242, 239, 241}, // 5
    {244, 248, 246, 251, 245, 250, 247, 249}, // 6
};
} // namespace

void select_cursor_family(int32_t family) {
    // Row 0 is the standard family, so family 4 reads row 3, while 1 or 7 falls back to row 0.
    const int row = family >= 2 && family <= 6 ? int(family - 1) : 0;
    std::memcpy(family_cursor_ids, kFamilies[row], sizeof family_cursor_ids);
}
