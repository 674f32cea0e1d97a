#pragma once
// Folder look-ups of the dialog code.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// True when name inside (volume, folder_id) is a folder: then its volume and id. Otherwise the out volume
// is 16000 and the result false.
bool get_folder_id(ConstStringPtr name, int16_t* out_volume, int32_t* out_folder_id, int16_t volume,
                   int32_t folder_id);
