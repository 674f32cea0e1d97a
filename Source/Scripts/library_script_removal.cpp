/*
 * The script is emptied first, while its index still names its directory entry.
 */
#include "Scripts/library_script_removal.h"

#include "Scripts/script_library.h"

void delete_library_script(script_library* library, int16_t index) {
    if (library == nullptr) return;
    empty_library_script(library, index);
    delete_library_entry(library, index);
}
