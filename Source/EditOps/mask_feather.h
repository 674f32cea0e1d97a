#pragma once
// Feathering of top bytes (the selection mask of a canvas, the coverage of a layer) by repeated box
// passes, three across and three down, whose half-widths add up to the radius: the edge spreads that far
// and no further, and the profile is close to a gaussian's.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;

// Feathers the top bytes of the picture's image plane (plane 0) or its fourth plane (plane 1) over the
// area, which grows by the radius (16.16, rounded up to whole pixels) within the picture; colour bytes
// are kept and pixels outside the picture count as their nearest edge pixel. recompute_bounds has a
// layer's bounds follow its new coverage. Without its buffers: error 11, nothing changed, false.
bool feather_mask(Rect* area, Fixed radius, picture* pic, int16_t plane, bool recompute_bounds);
// The half-widths of the three box passes of a radius in whole pixels.
void feather_box_widths(int32_t radius, int32_t widths[3]);
// Gives the selection renderer this feather (start-up; tests that render feathered friskets).
void install_mask_feather();
