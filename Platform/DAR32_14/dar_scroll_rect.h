#pragma once
// Scrolling the pixels of a rectangle of the current port.
#include <cstdint>

#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"

// Moves the pixels inside r (local coordinates) by (dh, dv); pixels moved outside r are dropped. update
// (when not null) becomes the part of r that no moved pixel covers, which the caller redraws.
void scroll_rect(const Rect* r, int16_t dh, int16_t dv, RgnHandle update);
