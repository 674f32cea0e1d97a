// Least forms: no print tables yet.
#include "ColorManagement/colour_management_startup.h"

void init_print_tables() {}
