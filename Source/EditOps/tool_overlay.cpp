/*
 * One flag: hiding clears it and the idle step reports it.
 */
#include "EditOps/tool_overlay.h"

namespace {
bool g_overlay_shown = false;
}

bool tool_overlay_idle() { return g_overlay_shown; }
void hide_tool_overlay() { g_overlay_shown = false; }
