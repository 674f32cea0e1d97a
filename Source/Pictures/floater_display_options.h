#pragma once
// Options of how layers are shown and dropped: the marquee around the selected layers and dropping a
// layer through its mask.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

extern uint8_t floater_show_marquee;
extern uint8_t drop_with_mask;

// The text of the Toggle Display Floater Marquee item, into a 64-byte buffer.
void display_floater_marquee_item_text(StringPtr out);
