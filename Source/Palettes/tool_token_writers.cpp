/*
 * Writes the current nozzle and the current tool kind as script commands. A nozzle is identified
 * by its document's file name, a null nozzle canvas writes nothing, and the tool token itself is
 * built by write_tool_token.
 */
#include "Palettes/tool_token_writers.h"

#include "Base/current_document.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Scripts/script_token.h"
#include "Strokes/nozzle_state.h"

namespace {
constexpr uint16_t kLoadNozzleOpcode = 114;
}

bool write_current_nozzle(script_session* session) {
    const canvas* c = nozzle_state.nozzle_canvas;
    if (!c) return false;
    session_put_pstring_command(session, kLoadNozzleOpcode, c->file_name);
    return true;
}
void record_current_nozzle() {
    if (const canvas* c = nozzle_state.nozzle_canvas) record_pstring_command(kLoadNozzleOpcode, c->file_name);
}
void write_new_tool_token(script_session* session) {
    write_tool_token(session, current_tool_kind);
}
