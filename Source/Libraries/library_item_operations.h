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

// Resource libraries: the item is the resource of the kind's item type and that name, with the kind's
// companion and continuation resources. The current resource file stays current.
// Deletes the item and its companions; false when there is no such item or it may not go (the program's
// own default gradient in the support file).
bool delete_library_resource_item(int16_t kind, int16_t file, ConstStringPtr name);
// Copies the item and its companions into target, replacing target's item of that name: gradients,
// weaves and lighting keep the replaced item's id, looks and scripts take an id above every id of the item
// and continuation types. False when nothing was copied.
bool copy_library_resource_item(int16_t kind, int16_t source, int16_t target, ConstStringPtr name);
// Renames the item and its companions (each keeps its id); false when there is no such item.
bool rename_library_resource_item(int16_t kind, int16_t file, ConstStringPtr old_name,
                                  ConstStringPtr new_name);
// In the current resource file: one above the highest id of either type (at least 0; at least 1 for looks).
int16_t next_free_resource_id(ResType type, ResType continuation);

// Script library files. The copy of a script replaces the target's script of that name once it is whole,
// with its preview; a copy the target cannot take whole leaves nothing behind. False when nothing was
// copied (no such script, or source and target are one library).
struct script_library;
bool copy_library_script(script_library* source, script_library* target, ConstStringPtr name);
// The script of the old name takes the new one (cut to 31 characters); false when there is none.
bool rename_library_script(script_library* library, ConstStringPtr old_name, ConstStringPtr new_name);
// Removes the script of that name with its blocks; false when there is none.
bool delete_library_script_named(script_library* library, ConstStringPtr name);
