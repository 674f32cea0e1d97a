#include "PlugIns/plugin_invocation.h"

int16_t invoke_plugin(int16_t, int16_t, int16_t, void*) {
    return 0;
}

void invoke_ai_filter_plugin(int16_t, int16_t) {}
