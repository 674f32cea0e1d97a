#pragma once
// Start-up of the print tables (the gradient library's is gradient_library.h).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

void init_print_tables();
