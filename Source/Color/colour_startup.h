#pragma once
// Start-up of the colour tables, channel look-up tables and the colour set.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

[[nodiscard]] bool load_dtab_resources();
void reset_channel_luts();
// Reads the named colour set file in the folder as the current colour set (read_color_set); false, after
// its message, when it cannot be read, which ends start-up.
bool open_color_set(ConstStringPtr name, int16_t volume, int32_t folder);
