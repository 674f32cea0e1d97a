#pragma once
// The commands naming the current art material libraries and items, written into one session when a
// recording begins with the settings.
struct script_session;

// texture (opcode 8) with the paper library and paper.
void write_texture_token(script_session* session);
// The paper value tokens: grain_inverted (slot 4), directional_grain (151), scale_slider (7),
// paper_brightness_slider (125), paper_contrast_slider (124).
void write_paper_value_tokens(script_session* session);
// portfolio_change (102), weaving (108), pattern_change (163), nozzle_change (162), pattern_options (253).
void write_portfolio_token(script_session* session);
void write_weaving_token(script_session* session);
void write_pattern_token(script_session* session);
void write_nozzle_change_token(script_session* session);
void write_pattern_options_token(script_session* session);
// gradation (107) with the gradient library and gradient, gradation_options (121); their writers are
// gradient_script_commands.cpp's.
void write_gradation_token(script_session* session);
void write_gradation_options_token(script_session* session);
