// Least forms: no plug-in folder is searched yet.
#include "PlugIns/plugin_startup.h"

void load_plugins() {}
void lock_ai_plugin() {}
