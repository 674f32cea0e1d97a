#pragma once
// The library block file the contents manager holds for a kind (patterns, nozzles, the image portfolio):
// another file made the held one, a missing one made empty first.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

class PortfolioDataFile;
struct library_file;

// The held library when it is that file already; else the named file in the folder opened (made empty
// with the file type when missing) and held in its place. Null when the name is not one file name or the
// file cannot be opened or is damaged (message 19): the held library then stays.
library_file* hold_block_library(PortfolioDataFile* item, ConstStringPtr name, int16_t volume, int32_t folder,
                                 OSType file_type);
