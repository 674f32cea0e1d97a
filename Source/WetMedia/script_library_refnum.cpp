/*
 * Reads and sets the script library's file reference through the contents manager; without a
 * manager a read gives -1 and a write does nothing.
 */
#include "WetMedia/script_library_refnum.h"

#include "Controls/contents_manager.h"

int16_t script_library_refnum() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents ? contents->scriptLibrary.GetRefNum() : -1;
}

void set_script_library_refnum(int16_t ref) {
    ContentsManager* contents = ContentsManager::Instance();
    if (contents) contents->scriptLibrary.SetRefNum(ref, false);
}
