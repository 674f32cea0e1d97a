/*
 * Holds the one shared location record; the name is returned as a pointer into it, not as a copy.
 */
#include "Base/lighting_library_location.h"

lighting_library_location_record lighting_library_location;

int32_t lighting_library_directory() {
    return lighting_library_location.directory;
}

int16_t lighting_library_volume() {
    return lighting_library_location.volume;
}

int16_t lighting_library_refnum() {
    return lighting_library_location.file;
}

const unsigned char* lighting_library_name() {
    return lighting_library_location.name;
}
