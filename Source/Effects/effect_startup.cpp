// Least forms: no fractal texture to prepare yet (the lighting library opens in lighting_library.cpp).
#include "Effects/effect_startup.h"

void init_fractal_texture() {}
