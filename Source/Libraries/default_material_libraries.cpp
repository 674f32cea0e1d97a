#include "Libraries/default_material_libraries.h"

// Other library files of these materials are not opened yet: the current ones are the defaults.
void restore_default_paper_library() {}
void restore_default_portfolio_library() {}
void restore_default_nozzle_library() {}
void restore_default_pattern_library() {}
