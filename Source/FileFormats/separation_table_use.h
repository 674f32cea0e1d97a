#pragma once
// The file formats' use of the separation tables, which the colour features of other subsystems share:
// whether they are loaded, loading them by name, and letting go of them after a use that loaded them; and
// the CMYK pixels of a file turned into the program's RGB.
#include <cstdint>

#include "ColorManagement/separation_tables.h"
#include "Platform/DAR32_14/dar_types.h"

// The set the file readers and writers load when none is loaded.
inline constexpr unsigned char kStandardSeparations[] = "\x08"
                                                        "Standard";

// Frees the tables when loaded_here is non-zero (they were loaded for the use that ends); else nothing.
void release_separation_tables(uint8_t loaded_here);
// Before a file's colours are converted: asks the colour plug-in whether it can convert for separations
// and sets active_conversion_plugin to it when it can, else clears it (no plug-in, a module that cannot
// be loaded, a plug-in that declines), so that the conversions use the tables.
void prepare_separations_conversion();

// For the reading of one file's CMYK pixels: prepares the plug-in's conversion and loads the standard
// tables when none are loaded; the tables it loaded go again when it ends.
struct separations_for_reading {
    separations_for_reading();
    ~separations_for_reading();
    separations_for_reading(const separations_for_reading&) = delete;
    separations_for_reading& operator=(const separations_for_reading&) = delete;
    uint8_t loaded_here = 0;
};

// count CMYK values (cyan in the top byte, then magenta, yellow, black; 0 no ink, 255 full) to 0x00RRGGBB
// pixels through the colour plug-in or the separation tables, else (neither can convert) each ink with
// black taken from white; source and destination may be the same.
void cmyk_file_pixels_to_rgb(const uint32_t* source, uint32_t* destination, int16_t count);
