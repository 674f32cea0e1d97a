#pragma once
// Start-up of the art material libraries: the default library of each kind that start-up opens (papers,
// the image portfolio, patterns, nozzles and weaves), walked in the kinds' order.
#include <cstdint>

#include "Libraries/paper_library.h"   // open_paper_library
#include "Libraries/pattern_library.h" // open_pattern_library
#include "Platform/DAR32_14/dar_types.h"

// Opens the named library file in the folder; false when it cannot be opened.
bool open_nozzle_library(ConstStringPtr name, int16_t volume, int32_t folder);

// Each kind's library named in the preferences (papers, the image portfolio) or else its default file,
// found in the user folder (copied there from the program's folder when it is only there), the default
// file's name taken when the preferred one is in neither place, then opened by the kind's start-up opener.
// Every kind is tried; false when the paper, pattern or nozzle library could not be opened (start-up then
// ends; the image portfolio is not needed to start).
bool open_material_libraries_at_start();
