#pragma once
// The variant command (opcode 4) written for the current brush variant, as recordings begin with it.
struct script_session;

// Writes the variant command for the current brush variant into the session; nothing until the brush
// library's variant files are read.
void write_variant_token(script_session* session);
