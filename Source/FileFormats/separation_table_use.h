#pragma once
// The file formats' use of the separation tables, which the colour features of other subsystems share:
// whether they are loaded, loading them by name, and letting go of them after a use that loaded them.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The set the file readers and writers load when none is loaded.
inline constexpr unsigned char kStandardSeparations[] = "\x08"
                                                        "Standard";

// True when both the setup and the model of the tables are held.
bool separation_tables_loaded();
// Loads and builds the tables of that length-prefixed name; false (with message 157 or 158 when a
// resource is missing) when they cannot be had.
bool load_separation_tables(ConstStringPtr name);
// Frees the tables when loaded_here is non-zero (they were loaded for the use that ends); else nothing.
void release_separation_tables(uint8_t loaded_here);
// Before a file's colours are converted: asks the colour plug-in colour management chose whether it can
// convert for separations, and turns colour management off when there is no such plug-in, it cannot be
// loaded or it declines, so that the conversions use the tables.
void prepare_separations_conversion();
