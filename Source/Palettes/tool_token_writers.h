#pragma once
// The tool and nozzle commands of the tools palette, written into one session when a recording begins
// with the settings.
struct script_session;

// load_nozzle (opcode 114) with the current nozzle document's file name; false (nothing written) when no
// nozzle document is loaded.
bool write_current_nozzle(script_session* session);
// The same token to every recorder; nothing when no nozzle is loaded.
void record_current_nozzle();
// new_tool (opcode 42) with the current tool kind.
void write_new_tool_token(script_session* session);
