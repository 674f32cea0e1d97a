/*
 * Turns the pressed part of a scroll bar into a signed row count, negative towards the top,
 * without clamping to the list's ends.
 */
#include "Controls/scroll_steps.h"

#include "Platform/DAR32_14/dar_controls.h"

bool row_scroll_step(int16_t part, int32_t page, int32_t* step) {
    switch (part) {
    case in_up_button:
        *step = -1;
        return true;
    case in_down_button:
        *step = 1;
        return true;
    case in_page_up:
        *step = -page;
        return true;
    case in_page_down:
        *step = page;
        return true;
    default:
        return false;
    }
}
