#pragma once
// Start-up of the art material libraries: papers, patterns and nozzles.
#include <cstdint>

#include "Libraries/paper_library.h"   // open_paper_library
#include "Libraries/pattern_library.h" // open_pattern_library
#include "Platform/DAR32_14/dar_types.h"

// Opens the named library file in the folder; false when it cannot be opened.
bool open_nozzle_library(ConstStringPtr name, int16_t volume, int32_t folder);
