// Least forms: the selection tools allocate what they use as they go.
#include "Selections/selection_startup.h"

bool alloc_selection_tool_buffers() {
    return true;
}
