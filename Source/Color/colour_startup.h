#pragma once
// Start-up of the colour tables, channel look-up tables and the colour set.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

[[nodiscard]] bool load_dtab_resources();
void reset_channel_luts();
// Opens the named colour set in the folder; false when it cannot be opened.
bool open_color_set(ConstStringPtr name, int16_t volume, int32_t folder);
