#pragma once
// Folder look-ups of the dialog code.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// True when a folder of that name exists in the folder; otherwise the out volume is 16000.
bool find_subfolder(ConstStringPtr name, int16_t* out_volume, int32_t* out_folder_id, int16_t volume,
                    int32_t folder_id);
