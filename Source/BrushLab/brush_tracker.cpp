#include "BrushLab/brush_tracker.h"

int16_t tracker_display_mode() {
    return 1;
}
