// Least forms until the library files are read at start-up: nothing to load.
#include "Libraries/material_library_startup.h"

bool open_pattern_library(ConstStringPtr, int16_t, int32_t) {
    return true;
}
bool open_nozzle_library(ConstStringPtr, int16_t, int32_t) {
    return true;
}
