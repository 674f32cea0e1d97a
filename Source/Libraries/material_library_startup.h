#pragma once
// Start-up of the art material libraries: papers, patterns and nozzles.
#include <cstdint>

#include "Libraries/paper_library.h" // open_paper_library
#include "Platform/DAR32_14/dar_types.h"

// Each opens the named library file in the folder; false when it cannot be opened.
bool open_pattern_library(ConstStringPtr name, int16_t volume, int32_t folder);
bool open_nozzle_library(ConstStringPtr name, int16_t volume, int32_t folder);
