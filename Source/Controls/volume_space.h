#pragma once
// Free space of volumes, asked before a file is written.
#include <cstdint>

#include "Platform/DAR32_14/dar_files.h"

// Free bytes of the volume that holds the file (0 when the volume is unknown).
int64_t get_volume_free_space(const FSSpec& spec);
