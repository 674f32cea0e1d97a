#include "ColorManagement/gradient_token_writers.h"

// Gradient libraries and their options are not kept yet: there is nothing to name.
void write_gradation_token(script_session*) {}
void write_gradation_options_token(script_session*) {}
