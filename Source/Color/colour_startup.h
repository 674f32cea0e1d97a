#pragma once
// Start-up of the channel look-up tables (the dye tables: dye_tables.h).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

void reset_channel_luts();
