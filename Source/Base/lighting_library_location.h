#pragma once
// Where the open lighting library file is: the lighting effect opens it (open_lighting_library,
// Effects/effect_startup.h) and keeps its location here, where the wet media and the library dialogs,
// which lie below the effects, read it too.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct lighting_library_location_record {
    int16_t file = -1; // the open resource file, -1 before one is opened
    Str255 name{};     // length-prefixed
    int16_t volume = 0;
    int32_t directory = 0;
};
extern lighting_library_location_record lighting_library_location;

int32_t lighting_library_directory();
int16_t lighting_library_volume();
int16_t lighting_library_refnum();
const unsigned char* lighting_library_name();
