#include "Libraries/default_material_libraries.h"

// The working paper library only ever lies in the user folder (older versions' folders are not looked
// for), so it is the default one already.
void reopen_default_paper_library() {}
// Other library files of these materials are not opened yet: the current ones are the defaults.
void restore_default_portfolio_library() {}
void restore_default_nozzle_library() {}
void restore_default_pattern_library() {}
