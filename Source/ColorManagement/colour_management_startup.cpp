// Least forms: no gradient library to load yet.
#include "ColorManagement/colour_management_startup.h"

bool open_gradient_library(ConstStringPtr name, int16_t volume, int32_t folder) {
    (void)name;
    (void)volume;
    (void)folder;
    return true;
}
