#include "Selections/path_library_token_writer.h"

void write_path_library_token(script_session*) {
    // Selection-path libraries are not kept yet: there is nothing to name.
}
