#pragma once
// Start-up of the colour tables, channel look-up tables and the colour set.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

[[nodiscard]] bool load_dtab_resources();
void reset_channel_luts();
