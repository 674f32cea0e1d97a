// Least forms: no lighting library to load yet.
#include "Effects/effect_startup.h"

bool open_lighting_library(ConstStringPtr name, int16_t volume, int32_t folder) {
    (void)name;
    (void)volume;
    (void)folder;
    return true;
}
void init_fractal_texture() {}
