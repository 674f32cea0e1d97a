#include "Libraries/material_token_writers.h"

#include "Libraries/library_choice_scripts.h"
#include "Libraries/library_kinds.h"

// The material libraries' items and settings are not kept yet: there is nothing to name.
void write_texture_token(script_session*) {}
void write_paper_value_tokens(script_session*) {}
void write_portfolio_token(script_session*) {}
void write_pattern_options_token(script_session*) {}

void write_weaving_token(script_session* session) {
    record_library_choice(library_kind_weave, session);
}

void write_nozzle_change_token(script_session* session) {
    record_library_choice(library_kind_nozzle, session);
}

void write_pattern_token(script_session* session) {
    record_library_choice(library_kind_pattern, session);
}
