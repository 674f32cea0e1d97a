#include "Effects/effect_dialogs.h"

void apply_surface_texture_dialog(int16_t) {}
void auto_brushwork_command(int16_t) {}
