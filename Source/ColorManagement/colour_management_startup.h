#pragma once
// Start-up of the gradient library.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Opens the gradient library kept in the named support file; false (reported) when it cannot be opened.
bool open_gradient_library(ConstStringPtr name, int16_t volume, int32_t folder);
