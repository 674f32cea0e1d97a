#include "Palettes/tool_token_writers.h"

#include "AppShell/current_document.h"
#include "Palettes/tool_selection.h"

// Nozzle documents are not built yet: nothing is written.
bool write_current_nozzle(script_session*) {
    return false;
}
void write_new_tool_token(script_session* session) {
    write_tool_token(session, current_tool_kind);
}
