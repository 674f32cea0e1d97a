#pragma once
// The brush tracker list of the brush lab.
#include <cstdint>

// How the tracker list shows its brushes: 1 list, 2 thumbnails, 3 strokes. The list is always shown as
// a list.
int16_t tracker_display_mode();
