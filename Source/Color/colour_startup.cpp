// Least forms: the colour tables keep their built-in values.
#include "Color/colour_startup.h"

bool load_dtab_resources() {
    return true;
}
bool open_color_set(ConstStringPtr, int16_t, int32_t) {
    return true;
}
