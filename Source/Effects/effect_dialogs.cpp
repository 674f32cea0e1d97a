#include "Effects/effect_dialogs.h"

void apply_lighting_dialog(int16_t) {}
void apply_surface_texture_dialog(int16_t) {}
void woodcut_dialog(int16_t) {}
void auto_brushwork_command(int16_t) {}
void make_fractal_pattern_dialog(int16_t) {}
