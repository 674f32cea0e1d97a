#pragma once
// Names of the current colour set's entries, as the annotations label sampled colours with them.
#include <cstdint>
#include <string>

// The name of the entry of the current colour set nearest the colour (0x00RRGGBB, by the sum of the
// squared differences of red, green and blue; the first of equals), and whether its colour is the colour
// exactly. Empty and not exact with no colour set, an empty one, or a name that does not lie in the block.
std::string find_color_set_name(uint32_t color, bool* exact);
