// Least forms: the shapes allocate what they use as they go.
#include "Shapes/shape_startup.h"

void init_shape_defaults() {}
bool init_shape_buffers() {
    return true;
}
bool alloc_shape_selection_buffer() {
    return true;
}
