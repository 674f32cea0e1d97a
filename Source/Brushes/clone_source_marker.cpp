#include "Brushes/clone_source_marker.h"

uint8_t clone_source_marker_shown = 0;
int16_t clone_source_marker_x = 0;
int16_t clone_source_marker_y = 0;

// Document windows do not show canvases yet, so the marker is only kept as a position; the XOR lines come
// with the canvas view.
void move_clone_source_marker(int16_t x, int16_t y) {
    clone_source_marker_x = x;
    clone_source_marker_y = y;
    clone_source_marker_shown = 1;
}

void erase_clone_source_marker() {
    clone_source_marker_shown = 0;
}
