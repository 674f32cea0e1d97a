#pragma once
// path_library_change (opcode 238) written into one session when a recording begins with the settings.
struct script_session;

// Writes the current selection-path library; nothing while none is kept.
void write_path_library_token(script_session* session);
