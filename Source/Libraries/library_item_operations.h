#pragma once
// Copying, renaming and deleting the items of a library, for each form a library is stored in.
#include <cstdint>

#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_types.h"

// Library block files. The copy of a named top-level item replaces the target's item of that name, but
// only once it is whole: a copy that cannot be made whole leaves nothing of it behind (message 246).
bool copy_portfolio_item(library_file* source, library_file* target, ConstStringPtr name);
// The record at a position copied with its thumbnail, frisket, children and tiles; *copied is the new
// position (block -1 on failure). A top-level copy raises the target's item count.
bool copy_library_item_record(library_file* source, library_file* target, library_position at,
                              library_position* copied, bool top_level);
// The first top-level item of the old name takes the new one (at most 31 characters); its record is
// written back in place. False when there is no such item or the name is too long.
bool rename_portfolio_item(library_file* library, ConstStringPtr old_name, ConstStringPtr new_name);
