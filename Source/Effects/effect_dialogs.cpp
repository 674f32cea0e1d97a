#include "Effects/effect_dialogs.h"

void sketch_dialog(int16_t) {}
void auto_brushwork_command(int16_t) {}
