#include "Palettes/tool_token_writers.h"

// Nozzle documents and the tools palette's command are not built yet: nothing is written.
bool write_current_nozzle(script_session*) {
    return false;
}
void write_new_tool_token(script_session*) {}
