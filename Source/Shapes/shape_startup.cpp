// Least form: the shapes allocate the rest of what they need as they go.
#include "Shapes/shape_startup.h"

bool alloc_shape_selection_buffer() {
    return true;
}
