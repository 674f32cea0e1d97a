#include "Libraries/material_token_writers.h"

#include "Libraries/pattern_scripts.h"

// The material libraries' items and settings are not kept yet: there is nothing to name.
void write_texture_token(script_session*) {}
void write_paper_value_tokens(script_session*) {}
void write_portfolio_token(script_session*) {}
void write_weaving_token(script_session*) {}
void write_nozzle_change_token(script_session*) {}
void write_pattern_options_token(script_session*) {}

void write_pattern_token(script_session* session) {
    record_pattern_choice(session);
}
