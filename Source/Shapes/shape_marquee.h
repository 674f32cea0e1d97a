#pragma once
// Whether the marquee around selected shapes is shown.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

extern uint8_t shape_marquee_shown;

// The text of the Toggle Shape Marquee item, into a 64-byte buffer.
void shape_menu_item_text(StringPtr out);
