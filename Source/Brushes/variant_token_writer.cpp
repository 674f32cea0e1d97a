#include "Brushes/variant_token_writer.h"

void write_variant_token(script_session*) {
    // The variant command names a variant of the brush library on disk; without one there is none to name.
}
