#pragma once
// The gradation commands written into one session when a recording begins with the settings.
struct script_session;

// gradation (opcode 107): the gradient library and the current gradient.
void write_gradation_token(script_session* session);
// gradation_options (121).
void write_gradation_options_token(script_session* session);
