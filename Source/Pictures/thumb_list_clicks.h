#pragma once
// Double clicks in the thumbnail lists: the previous click of a list (tick, point, item) and the test
// that a new click repeats it on the same item, soon enough and near enough.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct thumb_list_click {
    uint32_t time = 0xFFFFFFFFu; // ticks; none yet
    int16_t v = 0, h = 0;
    int16_t item = -1;
};

// True when the click at point on item comes within the system double-click time of the previous one,
// on the same item and less than 3 pixels from it in each direction; the click is then remembered in
// every case.
bool is_double_click(thumb_list_click& last, Point point, int16_t item);
