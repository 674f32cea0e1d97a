/*
 * Answers 0 on every call, without reading or changing any state.
 */
#include "WetMedia/mixer_tool_commands.h"

int16_t plugin_brush_options() {
    return 0;
}
