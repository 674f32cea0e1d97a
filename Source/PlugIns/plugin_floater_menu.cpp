#include "PlugIns/plugin_floater_menu.h"

void invoke_plugin_floater(int16_t) {}
