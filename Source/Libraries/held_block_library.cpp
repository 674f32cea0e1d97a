/*
 * Switches a contents item to a named block file. A missing file is created first, and what the
 * item holds is replaced only after the new file has opened.
 */
#include "Libraries/held_block_library.h"

#include "Controls/contents_manager.h"
#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"

library_file* hold_block_library(PortfolioDataFile* item, ConstStringPtr name, int16_t volume, int32_t folder,
                                 OSType file_type) {
    if (!item || !name || !is_single_component_name(name)) return nullptr;
    library_file* held = item->GetLibrary();
    // All three must match, since files in different folders can share a name.
    if (held && held->vRefNum == volume && held->dirID == folder && equal_pstrings(held->name, name))
        return held;
    FSSpec spec{};
    // Only a missing file is made anew: one that exists but is damaged keeps its items.
    if (FSMakeFSSpec(volume, folder, name, &spec) == fnfErr &&
        !create_library_file(name, volume, folder, file_type))
        return nullptr;
    // Nothing has been handed to the item yet, so a failed open leaves its present library in
    // place.
    library_file* library = open_library_file(name, volume, folder);
    if (library) item->SetLibrary(library);
    return library;
}
