#pragma once
// The text of the Toggle Selection Marquee item, into a 64-byte buffer.
#include "Platform/DAR32_14/dar_types.h"

void selection_marquee_item_text(StringPtr out);
