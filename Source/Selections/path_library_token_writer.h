#pragma once
// path_library_change (opcode 238) written into one session when a recording begins with the settings,
// so that a played script switches to the library it was made with before it places paths. Written with
// the path library's commands (SelectionOps/path_library_commands.cpp).
struct script_session;

// Writes the current selection-path library; nothing while none is open.
void write_path_library_token(script_session* session);
