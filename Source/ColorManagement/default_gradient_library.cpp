#include "ColorManagement/default_gradient_library.h"

void restore_default_gradient_library() {
    // Gradient library files are not opened yet: the current library is always the default one.
}
