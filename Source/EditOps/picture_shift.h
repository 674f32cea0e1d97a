#pragma once
// Moving what lies on a picture after a change of the document's geometry.
#include <cstdint>

#include "Pictures/picture.h"

// Moves a layer (origin and bounds) by the offset, or for the document its operation rectangle, selection
// bounds, top-level layers and view centre.
void shift_picture_contents(picture* pic, int16_t dh, int16_t dv, bool is_document);
