#pragma once
// The texts of the Toggle Rulers and Toggle Guides items, into 64-byte buffers.
#include "Platform/DAR32_14/dar_types.h"

void rulers_item_text(StringPtr out);
void guides_item_text(StringPtr out);
