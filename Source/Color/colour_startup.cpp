// Least form: the colour tables keep their built-in values.
#include "Color/colour_startup.h"

#include "Color/color_set_file.h"

bool load_dtab_resources() {
    return true;
}
bool open_color_set(ConstStringPtr name, int16_t volume, int32_t folder) {
    return read_color_set(name, volume, folder);
}
