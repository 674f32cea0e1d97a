/*
 * Returns null on each call, so callers get no picture.
 */
#include "Libraries/library_nozzle_picture.h"

canvas* library_nozzle_picture() {
    return nullptr;
}
