#include "Brushes/preferred_brush_library.h"

void reopen_preferred_library() {
    // Brush library files are not switched yet: the current library is always the preferred one.
}
