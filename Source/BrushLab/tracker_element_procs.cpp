#include "BrushLab/tracker_element_procs.h"

bool click_tracker_scroll(palette_obj*, event_record*) {
    return false;
}
